#include "ui/popup/preview/PreviewPopover.h"

#include "ui/popup/PopupTrace.h"
#include "ui/popup/preview/PreviewItemView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace pastiva {

PreviewPopover::PreviewPopover(const Defaults &defaults, const KeyCodeMapper &mapper, QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_defaults(defaults)
    , m_mapper(mapper)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // What scripts and accessibility tools find it by.
    setWindowTitle(tr("Pastiva preview"));
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

PreviewPopover::~PreviewPopover() = default;

bool PreviewPopover::isOpenFor(const DecoratorPtr &decorator) const
{
    // The pointer is not cleared on hiding, so visibility has to be checked as well.
    return isVisible() && m_decorator.lock() == decorator;
}

PreviewPopover::Side PreviewPopover::side(QSize natural, const QRect &panel, const QRect &screen)
{
    const QRect right(QPoint(panel.right() + 1 + gap, screen.top()), screen.bottomRight());
    const QRect left(screen.topLeft(), QPoint(panel.left() - 1 - gap, screen.bottom()));
    if (natural.width() <= right.width())
        return {true, right};
    if (natural.width() <= left.width())
        return {false, left};
    const bool rightIsWider = right.width() >= left.width();
    const QRect &wider = rightIsWider ? right : left;
    // A panel as wide as the screen leaves no room beside it: over it, then.
    if (wider.width() < minimumRoom)
        return {true, screen};
    return {rightIsWider, wider};
}

QPoint PreviewPopover::position(QSize size, const Side &side, const QRect &row, const QRect &screen)
{
    const int x = side.right ? side.room.left() : side.room.right() + 1 - size.width();
    const int centred = row.center().y() - size.height() / 2;
    const int y = std::clamp(centred, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())), y};
}

void PreviewPopover::open(const DecoratorPtr &decorator, const QRect &row, const QRect &panel)
{
    auto *screen = QGuiApplication::screenAt(panel.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect frame
        = screen && !screen->availableGeometry().isEmpty() ? screen->availableGeometry() : panel.united(row);

    // Laid out for the whole screen first; shrunk into the side's room only
    // when it does not fit beside the panel as it is.
    showContent(decorator, frame.size());
    const Side side = PreviewPopover::side(size(), panel, frame);
    if (size().width() > side.room.width() || size().height() > side.room.height())
        showContent(decorator, side.room.size());
    move(position(size(), side, row, frame));
    qCDebug(popupTraceLog) << "preview at" << geometry() << "beside the panel at" << panel;
    show();
}

void PreviewPopover::showContent(const DecoratorPtr &decorator, QSize room)
{
    delete m_content;
    m_content = new PreviewItemView(decorator, m_defaults, m_mapper, room, this);
    layout()->addWidget(m_content);
    // Shown now: put into a window already shown, it would show only later,
    // and the window, laid out without it, would take no size at all.
    m_content->show();
    m_decorator = decorator;
    layout()->activate();
    adjustSize();
}

void PreviewPopover::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A closed preview holds nothing: an image's pixels go with it, and so
    // does the window's own buffer, as large as the image it showed (it is
    // made again at the next opening). Not while the hiding runs.
    delete m_content;
    m_content = nullptr;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The preview may have been opened again before this queued call runs; then the window
            // is kept.
            if (!isVisible())
                destroy();
        },
        Qt::QueuedConnection);
}

} // namespace pastiva
