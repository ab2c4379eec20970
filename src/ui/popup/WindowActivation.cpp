#include "ui/popup/WindowActivation.h"

#include "platform/WindowFocus.h"
#include "ui/popup/PopupTrace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace pastiva {

WindowActivation::WindowActivation(QWidget &window, WindowFocus &focus)
    : QObject(&window)
    , m_window(window)
    , m_focus(focus)
{
    m_window.winId(); // the native window exists from now on
    m_window.windowHandle()->installEventFilter(this);
    m_focus.addOwnWindow(WindowId(m_window.winId()));
}

void WindowActivation::request()
{
    m_pending = true;
    const bool exposed = m_window.windowHandle()->isExposed();
    qCDebug(popupTraceLog) << "activation requested; exposed" << exposed;
    if (exposed)
        activateNow();
}

bool WindowActivation::eventFilter(QObject *watched, QEvent *event)
{
    // Decided after the events that came with the exposure: when the window
    // manager focused the new window itself and the user clicked elsewhere
    // since, Qt takes in that activation only after this one.
    if (event->type() == QEvent::Expose && m_pending && m_window.windowHandle()->isExposed())
        QMetaObject::invokeMethod(this, &WindowActivation::activateIfPending, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void WindowActivation::activateIfPending()
{
    if (m_pending && m_window.windowHandle()->isExposed())
        activateNow();
}

void WindowActivation::activateNow()
{
    m_pending = false;
    const auto window = WindowId(m_window.winId());
    // The window manager may have focused the new window itself; asking again
    // later could take the keyboard back from a window the user clicked since.
    // Its note alone does not tell: with no other window to give the keyboard
    // to, it still names our window after it was hidden.
    const bool qtActive = m_window.isActiveWindow();
    const bool active
        = qtActive || (m_focus.waitUntilActive(window, std::chrono::milliseconds(0)) && m_focus.hasKeyboard(window));
    qCDebug(popupTraceLog) << "activation of" << window << (active ? "not needed" : "asked for") << "; Qt active"
                           << qtActive;
    if (active)
        return;
    m_focus.activate(window);
}

} // namespace pastiva
