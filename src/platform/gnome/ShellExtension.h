#pragma once

#include "platform/PanelIcon.h"
#include "platform/gnome/FocusChange.h"

#include <QDBusConnection>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace pastiva::gnome {

class ShellCalls;

// Pastiva's GNOME Shell extension, seen from here: it reaches what Wayland
// keeps from other programs (the focused window, typing into it, a key for
// the whole desktop, the top bar) and we tell it what to do. Both sides
// trust only each other: our object answers only the connection that owns
// org.gnome.Shell, and the extension answers only the Pastiva it was
// installed with. The interface is described in docs/gnome-shell.md.
//
// Made on the main thread; the blocking calls may be made from any thread.
class ShellExtension final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShellExtension)

public:
    enum class State {
        unknown, // not asked yet, or no GNOME Shell answers
        attached, // the extension answers us
        missing, // the Shell runs without it (not installed or not enabled)
        refused, // it is there but serves another program
    };

    explicit ShellExtension(const QDBusConnection &bus, QObject *parent = nullptr);
    ~ShellExtension() override;

    // Serves our object and greets the extension; it answers later. False
    // when our object cannot be served.
    bool start();
    State state() const { return m_state.load(); }
    bool isAttached() const { return state() == State::attached; }

    // Block the calling thread (any thread), each for at most a moment;
    // none, or false, when the extension did not answer.
    std::optional<QList<FocusChange>> focusHistory() const;
    // The Shell's recent focus changes: asked for, else as it reported
    // them (a busy Shell may not answer in time). Oldest first.
    QList<FocusChange> recentFocusChanges() const;
    bool typeKeys(const QList<quint32> &evdevKeyCodes) const;
    // Clutter's modifier mask.
    std::optional<quint32> heldModifiers() const;
    // Gives the keyboard to the newest window of process `pid`.
    bool activateWindowOf(quint32 pid) const;

    // Main thread; answered later.
    void setHotkey(const QString &accelerator, std::function<void(bool bound)> answer);
    void setPanelIcon(bool visible, const QString &icon, bool faded, const QString &title);
    void showPanelMenu(const QList<PanelMenuEntry> &entries);

    // The names on the bus: our object's, the extension's.
    static QString objectPath();
    static QString interfaceName();
    static QString extensionPath();
    static QString extensionInterface();
    static QString shellService();

signals:
    void stateChanged(pastiva::gnome::ShellExtension::State state);
    void focusChanged(const pastiva::gnome::FocusChange &change);
    void hotkeyPressed();
    // Clutter's button number and modifier mask; the icon's area.
    void panelIconClicked(uint button, uint modifiers, const QRect &geometry);
    void panelMenuActivated(int id);

private:
    friend class ShellCalls;
    // From the bus's thread, for a call the Shell made.
    void handle(const QDBusMessage &message);
    bool isShell(const QString &sender) const;
    void setShellOwner(const QString &owner);
    void greet();
    void onGreeted(QDBusPendingCallWatcher *watcher);
    void setState(State state);
    QDBusMessage call(const QString &method, const QVariantList &arguments) const;
    QDBusMessage callAndWait(const QString &method, const QVariantList &arguments) const;

    QDBusConnection m_bus;
    std::unique_ptr<ShellCalls> m_calls;
    QDBusServiceWatcher *m_shellWatcher = nullptr;
    mutable QMutex m_mutex;
    QString m_shellOwner; // under m_mutex
    QList<FocusChange> m_reported; // under m_mutex
    std::atomic<State> m_state{State::unknown};
    bool m_registered = false;
};

} // namespace pastiva::gnome

Q_DECLARE_METATYPE(pastiva::PanelMenuEntry)
Q_DECLARE_METATYPE(pastiva::gnome::FocusChange)
