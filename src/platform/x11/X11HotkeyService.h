#pragma once

#include "platform/HotkeyService.h"

#include <QHash>
#include <QSet>

#include <memory>

class QSocketNotifier;

namespace pastiva::x11 {

class WindowConnection;

// Global hotkeys as key grabs on the root window of $DISPLAY, on a connection
// of our own watched by the main thread's event loop. Each shortcut is grabbed
// with every combination of Caps Lock and Num Lock, which would otherwise
// make it fail whenever one of them is on.
class X11HotkeyService final : public HotkeyService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(X11HotkeyService)

public:
    explicit X11HotkeyService(QObject *parent = nullptr);
    ~X11HotkeyService() override;

    bool isConnected() const;

    void setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut) override;
    void setEnabled(const QString &name, bool enabled) override;
    bool isEnabled(const QString &name) const override;
    bool isRefused(const QString &name) const override { return m_refused.contains(name); }
    // Without an X display no key is ever grabbed.
    MissingKey missingKey(const QString &name) const override;

private:
    // False when the server refused the grab (another client holds the key);
    // nothing is left grabbed then.
    bool grab(const HotkeyShortcut &shortcut, bool grabbed);
    void grabFor(const QString &name, const HotkeyShortcut &shortcut);
    void update(const QString &name, const std::optional<HotkeyShortcut> &before);
    void readEvents();

    std::unique_ptr<WindowConnection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<QString, HotkeyShortcut> m_shortcuts;
    QSet<QString> m_disabled;
    QSet<QString> m_refused;
};

} // namespace pastiva::x11
