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
    return isVisible() && m_decorator.lock() == decorator;
}

QPoint PreviewPopover::position(QSize size, const QRect &row, const QRect &panel, const QRect &screen)
{
    int x = panel.right() + 1 + gap;
    if (x + size.width() > screen.right() + 1 && panel.left() - gap - size.width() >= screen.left())
        x = panel.left() - gap - size.width();
    const int centred = row.center().y() - size.height() / 2;
    const int y = std::clamp(centred, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

void PreviewPopover::open(const DecoratorPtr &decorator, const QRect &row, const QRect &panel)
{
    auto *screen = QGuiApplication::screenAt(panel.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const auto frame = screen ? screen->availableGeometry() : QRect();

    delete m_content;
    m_content = new PreviewItemView(decorator, m_defaults, m_mapper, frame, this);
    layout()->addWidget(m_content);
    m_decorator = decorator;
    layout()->activate();
    adjustSize();
    move(position(size(), row, panel, frame.isEmpty() ? panel.united(row) : frame));
    qCDebug(popupTraceLog) << "preview at" << geometry() << "beside the panel at" << panel;
    show();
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
            if (!isVisible())
                destroy();
        },
        Qt::QueuedConnection);
}

} // namespace pastiva
