/*
 * Reports the screens, the pointer and the front window's frame. Screens and pointer come straight
 * from Qt, while the frame takes two steps over X11: the WindowFocus passed in names the window,
 * then WindowFrame looks it up on a connection this class owns. Nothing is cached here, so the
 * queries are made anew on each call.
 */
#include "platform/x11/X11Screens.h"

#include "platform/WindowFocus.h"
#include "platform/x11/WindowConnection.h"
#include "platform/x11/WindowFrame.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace pastiva::x11 {

namespace {

ScreenGeometry geometryOf(const QScreen &screen)
{
    return {screen.geometry(), screen.availableGeometry()};
}

// Window managers speak in device pixels, Qt in device-independent ones; the
// ratio is that of the screen the window is on.
QRectF deviceIndependent(const QRect &native)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return native;
    qreal ratio = primary->devicePixelRatio();
    // The primary screen's ratio serves to find the screen under the centre, whose own ratio then
    // replaces it; if none is found, the primary's stays. With a ratio of 2 on both, 1600 x 800 at
    // (200, 100) becomes 800 x 400 at (100, 50).
    if (const QScreen *screen = QGuiApplication::screenAt((QPointF(native.center()) / ratio).toPoint()))
        ratio = screen->devicePixelRatio();
    return {native.x() / ratio, native.y() / ratio, native.width() / ratio, native.height() / ratio};
}

} // namespace

X11Screens::X11Screens(WindowFocus &focus)
    : m_focus(focus)
    , m_connection(std::make_unique<WindowConnection>())
{
}

X11Screens::~X11Screens() = default;

QList<ScreenGeometry> X11Screens::screens() const
{
    QList<ScreenGeometry> geometries;
    for (const QScreen *screen : QGuiApplication::screens())
        geometries.append(geometryOf(*screen));
    return geometries;
}

std::optional<ScreenGeometry> X11Screens::mainScreen() const
{
    // Set only while a window of this application has the focus; otherwise the pointer's screen
    // decides.
    if (const QWindow *window = QGuiApplication::focusWindow(); window && window->screen())
        return geometryOf(*window->screen());
    if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
        return geometryOf(*screen);
    return std::nullopt;
}

QPointF X11Screens::pointerPosition() const
{
    return QCursor::pos();
}

std::optional<QRectF> X11Screens::frontWindowFrame() const
{
    if (!m_connection->isValid())
        return std::nullopt;
    const auto window = m_focus.frontWindow();
    if (!window)
        return std::nullopt;
    const auto frame = WindowFrame::ofApplication(*m_connection, *window);
    return frame ? std::optional(deviceIndependent(*frame)) : std::nullopt;
}

} // namespace pastiva::x11
