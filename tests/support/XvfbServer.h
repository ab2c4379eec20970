#pragma once

#include <QProcess>
#include <QString>

namespace pastiva::test {

// A private X server for end-to-end tests: Xvfb on a display number it picks
// itself (-displayfd), with DISPLAY pointing at it while the object lives.
// Optionally with a window manager (openbox), for focus and stacking.
class XvfbServer final {
public:
    enum class WindowManager { none, openbox };
    // Whether the server starts afresh each time its last client leaves, as
    // X servers do unless told not to (-noreset).
    enum class Reset { never, whenLastClientLeaves };

    explicit XvfbServer(WindowManager windowManager = WindowManager::none, Reset reset = Reset::never);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }
    QString error() const { return m_error; }

    // Once a window manager the test started itself on this server manages
    // windows; false when it did not in time.
    bool waitForWindowManager() const;

    // Ends the server now, as at the end of a session.
    void kill();

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_error;
    QByteArray m_savedDisplay;
};

} // namespace pastiva::test
