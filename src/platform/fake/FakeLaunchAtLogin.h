#pragma once

#include "platform/LaunchAtLogin.h"

namespace pastiva {

// Launch at login in memory; a test can make the next changes fail.
class FakeLaunchAtLogin final : public LaunchAtLogin {
public:
    bool isEnabled() const override { return m_enabled; }
    bool setEnabled(bool enabled, QString *error) override
    {
        if (!m_failure.isEmpty()) {
            *error = m_failure;
            return false;
        }
        m_enabled = enabled;
        ++m_changes;
        return true;
    }

    // The user or another program changed it.
    void setEnabledOutside(bool enabled) { m_enabled = enabled; }
    void failWith(const QString &reason) { m_failure = reason; }
    int changes() const { return m_changes; }

private:
    bool m_enabled = false;
    QString m_failure;
    int m_changes = 0;
};

} // namespace pastiva
