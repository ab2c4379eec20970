#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace pastiva::test {

// A private headless Wayland compositor for end-to-end tests: Debian's sway
// on the headless backend with software rendering, with WAYLAND_DISPLAY
// pointing at its socket while the object lives (and DISPLAY unset, so no
// test falls back to an X server by accident).
//
// sway will not run as root; when the tests do (as in CI), it runs as the
// unprivileged user "nobody", in a runtime folder of that user's own. The
// socket stays reachable for root.
class SwayServer final {
public:
    SwayServer();
    ~SwayServer();
    SwayServer(const SwayServer &) = delete;
    SwayServer &operator=(const SwayServer &) = delete;

    // Without sway the Wayland tests are skipped; a sway that is there but
    // does not come up is a failure.
    bool isInstalled() const { return m_installed; }
    // Up: its socket accepts clients, which see the seat and data control.
    bool isRunning() const { return !m_socket.isEmpty(); }
    // Why the compositor did not come up.
    QString error() const { return m_error; }
    // The socket's absolute path, as WAYLAND_DISPLAY holds it.
    QString socket() const { return m_socket; }

private:
    bool prepareFolder();

    bool m_installed = false;
    QString m_folder;
    QProcess m_sway;
    QString m_socket;
    QString m_error;
    QByteArray m_savedWaylandDisplay;
    QByteArray m_savedDisplay;
};

} // namespace pastiva::test
