#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <array>

namespace pastiva::test {

// A private headless GNOME Shell for end-to-end tests: gnome-shell 43 on
// Wayland with a virtual monitor, Xwayland beside it, its own session bus and
// a stand-in system bus, run by tests/support/gnome-shell/session.sh. While
// the object lives, the test process's environment points at it:
// WAYLAND_DISPLAY (an absolute path), DISPLAY and XAUTHORITY (Xwayland),
// DBUS_SESSION_BUS_ADDRESS (the Shell's session bus), XDG_SESSION_TYPE and
// XDG_CURRENT_DESKTOP, so programs started from the test join the session.
//
// The Shell refuses to run as root; when the tests do (as in CI), it runs as
// the unprivileged user "nobody" in a folder of its own, and its session bus
// lets root in.
//
// The test bed extension (gnome-shell/test-bed) is always enabled: it leaves
// the overview at start (a new Wayland window gets no keyboard focus there)
// and gives the seat a virtual keyboard, which presses keys on request.
class GnomeShell final {
public:
    // `extensions`: folders of further extensions (each with its
    // metadata.json) installed for the session's user and enabled at start.
    explicit GnomeShell(const QStringList &extensions = {});
    ~GnomeShell();
    GnomeShell(const GnomeShell &) = delete;
    GnomeShell &operator=(const GnomeShell &) = delete;

    // Without gnome-shell the GNOME tests are skipped; a Shell that is there
    // but does not come up is a failure.
    bool isInstalled() const { return m_installed; }
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }

    QString waylandSocket() const { return m_waylandSocket; }
    QString x11Display() const { return m_x11Display; }
    QString xauthority() const { return m_xauthority; }
    QString sessionBusAddress() const { return m_sessionBus; }
    // The Shell's own process.
    qint64 shellPid() const { return m_shellPid; }
    // What the Shell wrote so far (its log), for a failure's message.
    QString log() const;
    // A connection of the test's own to the session bus.
    QDBusConnection bus() const;

    // Presses the keys (X keysym names: "Super_L", "Shift_L", "c",
    // "Return") in order and lets them go in reverse, as a chord; answers
    // once the last was released. False, with error(), when it failed.
    bool pressChord(const QStringList &keys);
    // Types the text key by key into whatever has the keyboard focus.
    bool typeText(const QString &text);
    // Runs JavaScript in the Shell; its value as a string (an object as
    // JSON). `ok` tells whether it ran without throwing.
    QString evaluate(const QString &code, bool *ok = nullptr);
    // The focused window's WM_CLASS (a Wayland window's application id),
    // empty when no window has the focus.
    QString focusedWindowClass();

    // Stops the Shell now (SIGTERM to the Shell alone), as at logging out.
    void stop();

private:
    bool prepareFolder();
    void removeFolder();
    bool waitUntilReady();
    bool readySoFar();
    void exportEnvironment();
    QString readFile(const QString &name) const;

    bool m_installed = false;
    bool m_running = false;
    QString m_folder;
    QProcess m_session;
    QString m_waylandSocket;
    QString m_x11Display;
    QString m_xauthority;
    QString m_sessionBus;
    qint64 m_shellPid = 0;
    QString m_busName;
    QString m_error;
    static constexpr std::array<const char *, 6> exported{"WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY",
        "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"};
    std::array<QByteArray, exported.size()> m_saved;
    std::array<bool, exported.size()> m_wasSet{};
};

} // namespace pastiva::test
