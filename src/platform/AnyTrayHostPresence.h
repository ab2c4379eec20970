#pragma once

#include "platform/TrayHostPresence.h"

#include <memory>
#include <vector>

namespace pastiva {

// A host of any of several kinds (an XEmbed tray, a StatusNotifierItem host):
// present while one of them is, settled once all of them are.
class AnyTrayHostPresence final : public TrayHostPresence {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnyTrayHostPresence)

public:
    explicit AnyTrayHostPresence(std::vector<std::unique_ptr<TrayHostPresence>> kinds, QObject *parent = nullptr);
    ~AnyTrayHostPresence() override;

    bool isPresent() const override;
    bool isSettled() const override;

private:
    void kindAppeared(const TrayHostPresence &kind);
    void kindSettled();

    std::vector<std::unique_ptr<TrayHostPresence>> m_kinds;
    bool m_settled = false;
};

} // namespace pastiva
