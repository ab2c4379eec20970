#pragma once

#include "platform/HotkeyService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QMap>
#include <QVariantMap>

#include <functional>

namespace pastiva {
class KeyCodeMapper;
}

namespace pastiva::portal {

// Global shortcuts through the desktop portal's GlobalShortcuts interface
// (org.freedesktop.portal.GlobalShortcuts), the one way a Wayland program may
// have a key of its own. The desktop decides the key: ours is only the
// preferred trigger, which the user confirms or changes in the desktop's
// settings, so isRefused() is never true here. What the desktop made of each
// shortcut is read back from its list after every binding: a desktop where
// another shortcut already holds the key takes ours without one.
//
// One session with a fixed token: the desktop keeps the user's choice for it
// across restarts. The shortcuts go both with CreateSession (KDE Plasma 5.27
// reads them there) and with BindShortcuts (the interface's own way). A
// disabled name is bound no more; its key reaches the focused window again.
// Main thread only; every call is asynchronous.
class PortalHotkeyService final : public HotkeyService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortalHotkeyService)

public:
    // The portal's form of a shortcut ("LOGO+SHIFT+c"), from its key code.
    using TriggerOf = std::function<QString(const HotkeyShortcut &)>;
    // What the desktop's shortcut settings show for a name.
    using DescriptionOf = std::function<QString(const QString &name)>;

    PortalHotkeyService(TriggerOf triggerOf, DescriptionOf descriptionOf,
        QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Asks whether the session's desktop portal offers global shortcuts, and
    // waits for nothing: the portal may be a D-Bus activation away, up to
    // seconds. `answer` runs on `context`'s thread when the portal has
    // answered, or failed to within a few seconds; never once `context` is
    // gone.
    static void askIfAvailable(QObject *context, std::function<void(bool available)> answer,
        QDBusConnection bus = QDBusConnection::sessionBus());
    // The portal's form of `shortcut` on the keymap `mapper` knows; empty
    // when the key has no name there.
    static QString trigger(const HotkeyShortcut &shortcut, const KeyCodeMapper &mapper);

    void setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut) override;
    void setEnabled(const QString &name, bool enabled) override;
    bool isEnabled(const QString &name) const override;
    MissingKey missingKey(const QString &name) const override;
    bool isSettled() const override { return m_settled; }
    QString boundKey(const QString &name) const override { return m_keys.value(name); }

private Q_SLOTS:
    // QtDBus delivers signals to slots by name only.
    void onResponse(uint response, const QVariantMap &results, const QDBusMessage &message);
    void onActivated(const QDBusMessage &message);

private:
    struct Entry {
        std::optional<HotkeyShortcut> shortcut;
        bool enabled = true;
    };
    void scheduleBind();
    void bind();
    // Calls `method` of the portal, whose answer comes as a Response signal
    // of the request object it names; `handleToken` names that object.
    QDBusPendingCall request(const QString &method, QVariantList arguments, const QString &handleToken);
    QString requestPath(const QString &handleToken) const;
    QVariant shortcutList() const;
    void list();
    void onListed(uint response, const QVariantMap &results);
    void settle();

    TriggerOf m_triggerOf;
    DescriptionOf m_descriptionOf;
    QDBusConnection m_bus;
    QMap<QString, Entry> m_entries;
    QString m_session; // none until the portal made it
    bool m_creatingSession = false;
    bool m_bindScheduled = false;
    QString m_createToken;
    QString m_bindToken;
    QString m_listToken;
    bool m_settled = false;
    bool m_sessionFailed = false;
    // The desktop's description of each name's key, as last listed; unknown
    // where the desktop keeps no list.
    QMap<QString, QString> m_keys;
    bool m_keysKnown = false;
    int m_requests = 0;
};

} // namespace pastiva::portal
