#pragma once

#include "platform/TrayHostPresence.h"

namespace pastiva {

// A tray host that is there or not as the test says, with the first answer
// given when the test says so.
class FakeTrayHostPresence final : public TrayHostPresence {
    Q_OBJECT

public:
    explicit FakeTrayHostPresence(bool present = false, bool settled = true)
        : m_present(present)
        , m_settled(settled)
    {
    }

    bool isPresent() const override { return m_present; }
    bool isSettled() const override { return m_settled; }

    // A host turns up (appeared() when none was there) or goes away, which
    // no backend tells.
    void setPresent(bool present)
    {
        const bool appearedNow = present && !m_present;
        m_present = present;
        if (appearedNow)
            emit appeared();
    }
    // The first answer comes in, telling whether a host is there.
    void settle(bool present)
    {
        setPresent(present);
        if (!m_settled) {
            m_settled = true;
            emit settled();
        }
    }

private:
    bool m_present;
    bool m_settled;
};

} // namespace pastiva
