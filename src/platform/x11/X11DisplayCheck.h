#pragma once

#include <QString>

#include <xcb/xcb.h>

namespace pastiva::x11 {

// Whether the X display named by $DISPLAY accepts a connection, found out by
// making one, which stays open while the object lives. Keep it until the
// program's own connections are open: an X server that resets when its last
// client leaves (Xvfb, or a bare X session, without -noreset) resets once a
// connection made only to check closes, and refuses the connections that
// come meanwhile.
class X11DisplayCheck final {
    Q_DISABLE_COPY_MOVE(X11DisplayCheck)

public:
    X11DisplayCheck();
    ~X11DisplayCheck();

    bool succeeded() const { return m_connection != nullptr; }
    // Why there is no connection, in words for the user.
    const QString &error() const { return m_error; }

private:
    xcb_connection_t *m_connection = nullptr;
    QString m_error;
};

} // namespace pastiva::x11
