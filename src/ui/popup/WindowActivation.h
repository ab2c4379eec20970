#pragma once

#include <QObject>

class QWidget;

namespace pastiva {

class WindowFocus;

// Gives one of our top-level windows the keyboard through the window manager,
// on the user's behalf, so focus-stealing prevention lets it through. The
// request waits until the window is mapped: a window manager ignores
// activation of a window it has not mapped yet.
class WindowActivation final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowActivation)

public:
    WindowActivation(QWidget &window, WindowFocus &focus);

    // Activates the window as soon as it is shown on screen.
    void request();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activateIfPending();
    void activateNow();

    QWidget &m_window;
    WindowFocus &m_focus;
    bool m_pending = false;
};

} // namespace pastiva
