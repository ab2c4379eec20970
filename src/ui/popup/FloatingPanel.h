#pragma once

#include "core/popup/PopupPanel.h"
#include "platform/WindowFocus.h"

#include <QDeadlineTimer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace pastiva {

class Compositor;
class ContentView;
class Defaults;
class PopupPlacement;
class Screens;
class WindowActivation;

// The popup's window: frameless, above all others, made once and shown again
// and again. It takes the keyboard when it opens and closes when it loses it
// (unless one of our questions is showing); closed any other way, it gives the
// keyboard back to the window that had it. It remembers its size (which is
// also the ceiling on its height) and where it was left.
class FloatingPanel final : public QWidget, public PopupPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingPanel)

public:
    static constexpr int resizeAnimationMilliseconds = 200;
    static constexpr int resizeBorder = 6;

    struct Services {
        Defaults &defaults;
        const Screens &screens;
        WindowFocus &focus;
        const Compositor &compositor;
    };

    // `onClose` runs after every close.
    FloatingPanel(Services services, ContentView *content, std::function<void()> onClose, QWidget *parent = nullptr);
    ~FloatingPanel() override;

    // The tray icon's area, for opening below it; none when it is unknown.
    void setStatusBarButton(std::function<std::optional<QRectF>()> button) { m_statusBarButton = std::move(button); }

    bool isPresented() const override { return m_isPresented; }
    void open(double height, PopupPosition position) override;
    void close() override;
    void verticallyResize(double height) override;
    void toggle(double height, PopupPosition position);
    // Asks for the keyboard again, after one of our dialogs had it.
    void takeKeyboard();

    // Writes the size and the position relative to the screen's visible frame.
    void saveWindowFrame(const QRect &frame);
    bool isMovable() const;
    bool isTranslucent() const { return m_translucent; }
    // True while the window has the keyboard.
    bool isKeyWindow() const { return m_isKey; }

signals:
    void keyWindowChanged(bool isKey);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Closing { givingBack, keyboardLost };
    void closePanel(Closing how);
    void setKey(bool isKey);
    void placeAt(const QRect &geometry);
    double minimumHeight() const;
    bool ourQuestionShowing() const;
    // Translucent while a compositing manager runs, asked at each opening.
    void followCompositor();
    void userChangedGeometry();
    // Until Qt and the window system agree that the panel has the keyboard,
    // at most two seconds.
    void watchForKeyboard();
    void noticeKeyboard();

    Defaults &m_defaults;
    const Screens &m_screens;
    WindowFocus &m_focus;
    const Compositor &m_compositor;
    ContentView *m_content;
    std::function<void()> m_onClose;
    std::function<std::optional<QRectF>()> m_statusBarButton;
    WindowActivation *m_activation = nullptr;
    QVariantAnimation *m_animation;
    QTimer m_saveTimer;
    QTimer m_focusWatch;
    QDeadlineTimer m_focusDeadline;
    QRect m_placedGeometry; // the last geometry we set; anything else is the user's doing
    std::optional<WindowId> m_previousWindow;
    bool m_translucent = false;
    bool m_isPresented = false;
    bool m_isKey = false;
    bool m_userAdjusting = false; // a move or resize by hand is under way
};

} // namespace pastiva
