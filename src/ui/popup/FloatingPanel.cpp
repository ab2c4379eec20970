#include "ui/popup/FloatingPanel.h"

#include "core/popup/KeyTranslation.h"
#include "core/popup/Popup.h"
#include "core/popup/PopupPlacement.h"
#include "core/popup/ScreenCoordinates.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/Compositor.h"
#include "platform/WindowFocus.h"
#include "ui/dialogs/ConfirmationDialog.h"
#include "ui/popup/ContentView.h"
#include "ui/popup/FooterView.h"
#include "ui/popup/HeaderView.h"
#include "ui/popup/PopupTrace.h"
#include "ui/popup/WindowActivation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>

namespace pastiva {

namespace {

constexpr double cornerRadius = 8;
constexpr double translucentOpacity = 0.9;

} // namespace

FloatingPanel::FloatingPanel(Services services, ContentView *content, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_defaults(services.defaults)
    , m_screens(services.screens)
    , m_focus(services.focus)
    , m_compositor(services.compositor)
    , m_content(content)
    , m_onClose(std::move(onClose))
    , m_animation(new QVariantAnimation(this))
{
    setWindowTitle(tr("Pastiva", "the popup window's title"));
    setObjectName(QStringLiteral("com.norvell.Pastiva"));
    m_translucent = m_compositor.isCompositing();
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_content);
    setFocusProxy(m_content);

    const QSizeF stored = m_defaults.value(Keys::windowSize);
    resize(stored.toSize());
    m_activation = new WindowActivation(*this, m_focus);

    m_animation->setDuration(resizeAnimationMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { placeAt(value.toRect()); });

    // A drag or a resize by hand sends a stream of changes: written once it rests.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(300);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { saveWindowFrame(geometry()); });

    m_focusWatch.setInterval(20);
    connect(&m_focusWatch, &QTimer::timeout, this, &FloatingPanel::noticeKeyboard);
}

void FloatingPanel::noticeKeyboard()
{
    if (!m_isPresented || m_focusDeadline.hasExpired()) {
        m_focusWatch.stop();
        return;
    }
    if (m_isKey && QApplication::activeWindow() == this) {
        m_focusWatch.stop();
        return;
    }
    // Qt tells a window it is active only when its focus window changes: shown
    // again within moments of hiding, the panel is still Qt's focus window and
    // the keyboard arriving goes unannounced.
    if (m_focus.waitUntilActive(WindowId(winId()), std::chrono::milliseconds(0))
        && QApplication::activeWindow() != this) {
        qCDebug(popupTraceLog) << "keyboard arrived unannounced";
        QApplication::setActiveWindow(this);
    }
}

FloatingPanel::~FloatingPanel() = default;

double FloatingPanel::minimumHeight() const
{
    // The two bars and the padding stay visible with an empty list.
    return m_content->header()->targetHeight() + m_content->footerBarHeight() + 2 * Popup::verticalPadding;
}

void FloatingPanel::placeAt(const QRect &geometry)
{
    m_userAdjusting = false;
    m_placedGeometry = geometry;
    setGeometry(geometry);
}

void FloatingPanel::followCompositor()
{
    // A compositor started or stopped since the window was made: translucency
    // needs a visual with alpha, chosen when the native window is made, so
    // the hidden window is made again (without a compositor, its translucent
    // corners would show black).
    const bool compositing = m_compositor.isCompositing();
    if (compositing == m_translucent || isVisible())
        return;
    qCDebug(popupTraceLog) << "compositing" << compositing << "; the window is made again";
    m_translucent = compositing;
    delete std::exchange(m_activation, nullptr);
    destroy();
    setAttribute(Qt::WA_TranslucentBackground, compositing);
    m_activation = new WindowActivation(*this, m_focus);
}

void FloatingPanel::open(double height, PopupPosition position)
{
    followCompositor();
    const QSizeF stored = m_defaults.value(Keys::windowSize);
    const QSizeF size(width(), std::min(std::max(height, minimumHeight()), stored.height()));
    const auto button = m_statusBarButton ? m_statusBarButton() : std::nullopt;
    const QRectF frame = PopupPlacement(m_defaults, m_screens).frame(position, size, button);
    // Asked before we take the keyboard, so the window before ours is known.
    m_previousWindow = m_focus.frontWindow();
    qCDebug(popupTraceLog) << "opening; Qt's active window is the panel" << (QApplication::activeWindow() == this)
                           << "; window before" << m_previousWindow.value_or(0);
    m_animation->stop();
    placeAt(frame.toRect());
    // Keys typed before Qt counts the window active go to its focus child:
    // the search field, from the first key on.
    m_content->focusSearchField();
    // Taken off each time the window manager forgets a window's state at hiding.
    m_focus.keepOutOfTaskbars(WindowId(winId()));
    show();
    raise();
    m_activation->request();
    m_isPresented = true;
    watchForKeyboard();
}

void FloatingPanel::watchForKeyboard()
{
    m_focusDeadline.setRemainingTime(2000);
    m_focusWatch.start();
}

void FloatingPanel::toggle(double height, PopupPosition position)
{
    if (m_isPresented)
        close();
    else
        open(height, position);
}

void FloatingPanel::takeKeyboard()
{
    raise();
    m_activation->request();
}

void FloatingPanel::close()
{
    closePanel(Closing::givingBack);
}

void FloatingPanel::closePanel(Closing how)
{
    const bool wasPresented = std::exchange(m_isPresented, false);
    qCDebug(popupTraceLog) << "closing; presented" << wasPresented << "; giving back" << (how == Closing::givingBack);
    m_animation->stop();
    hide();
    setKey(false);
    // A click elsewhere gave the keyboard to the window clicked; otherwise
    // the window the user came from gets it back.
    if (wasPresented && how == Closing::givingBack && m_previousWindow)
        m_focus.activate(*m_previousWindow);
    if (m_onClose)
        m_onClose();
}

void FloatingPanel::verticallyResize(double height)
{
    const QSizeF stored = m_defaults.value(Keys::windowSize);
    const double newHeight = std::min(std::max(height, minimumHeight()), stored.height());
    // The top edge stays where it is: the panel grows and shrinks from below,
    // moving up only where the screen's visible frame ends.
    const QRect target
        = PopupPlacement(m_defaults, m_screens).fitted(QRectF(x(), y(), int(stored.width()), int(newHeight))).toRect();
    m_animation->stop();
    if (!isVisible() || target == geometry()) {
        placeAt(target);
        return;
    }
    m_animation->setStartValue(geometry());
    m_animation->setEndValue(target);
    m_animation->start();
}

bool FloatingPanel::isMovable() const
{
    return m_defaults.value(Keys::popupPosition) != PopupPosition::statusItem;
}

void FloatingPanel::saveWindowFrame(const QRect &frame)
{
    m_defaults.setValue(Keys::windowSize, QSizeF(frame.size()));
    const auto screens = m_screens.screens();
    std::optional<ScreenGeometry> screen;
    for (const auto &candidate : screens) {
        if (candidate.frame.contains(QRectF(frame).center())) {
            screen = candidate;
            break;
        }
    }
    if (!screen)
        screen = m_screens.mainScreen();
    if (!screen)
        return;
    const ScreenCoordinates coordinates(screens);
    m_defaults.setValue(Keys::windowPosition,
        PopupPlacement::relativePosition(
            coordinates.toModel(QRectF(frame)), coordinates.toModel(screen->visibleFrame)));
}

bool FloatingPanel::ourQuestionShowing() const
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
        [](QWidget *window) { return qobject_cast<ConfirmationDialog *>(window) && window->isVisible(); });
}

void FloatingPanel::setKey(bool isKey)
{
    if (m_isKey == isKey)
        return;
    m_isKey = isKey;
    if (isKey) {
        m_focusWatch.stop();
        // Now managed for certain: a window manager that dropped the state
        // of the window it saw hidden a moment before takes it again.
        m_focus.keepOutOfTaskbars(WindowId(winId()));
    }
    m_content->setSceneActive(isKey);
    emit keyWindowChanged(isKey);
}

bool FloatingPanel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        qCDebug(popupTraceLog) << "activated; presented" << m_isPresented;
        if (m_isPresented)
            setKey(true);
        break;
    case QEvent::WindowDeactivate:
        qCDebug(popupTraceLog) << "deactivated; presented" << m_isPresented;
        if (m_isPresented && m_focus.hasKeyboard(WindowId(winId()))) {
            // Qt's late word on an earlier closing: Qt waits a moment after
            // the keyboard leaves a window before it deactivates it, and the
            // panel opened again meanwhile. It has the keyboard.
            qCDebug(popupTraceLog) << "the keyboard is still ours";
            watchForKeyboard();
            break;
        }
        setKey(false);
        if (m_isPresented && !ourQuestionShowing())
            closePanel(Closing::keyboardLost);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FloatingPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor background = palette().color(QPalette::Window);
    QColor border = palette().color(QPalette::Mid);
    if (m_translucent) {
        painter.setRenderHint(QPainter::Antialiasing);
        background.setAlphaF(translucentOpacity);
        painter.setPen(border);
        painter.setBrush(background);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    } else {
        painter.fillRect(rect(), background);
        painter.setPen(border);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void FloatingPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    Qt::Edges edges;
    if (at.x() < resizeBorder)
        edges |= Qt::LeftEdge;
    if (at.x() >= width() - resizeBorder)
        edges |= Qt::RightEdge;
    if (at.y() < resizeBorder)
        edges |= Qt::TopEdge;
    if (at.y() >= height() - resizeBorder)
        edges |= Qt::BottomEdge;
    // The window manager moves and resizes frameless windows for us.
    if (edges)
        m_userAdjusting = windowHandle()->startSystemResize(edges);
    else if (isMovable())
        m_userAdjusting = windowHandle()->startSystemMove();
    event->accept();
}

void FloatingPanel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    userChangedGeometry();
}

void FloatingPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    userChangedGeometry();
}

void FloatingPanel::userChangedGeometry()
{
    if (m_isPresented && m_userAdjusting && geometry() != m_placedGeometry)
        m_saveTimer.start();
}

} // namespace pastiva
