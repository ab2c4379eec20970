#include "ui/popup/list/RowListView.h"

#include "core/popup/KeyTranslation.h"
#include "ui/popup/list/HistoryListModel.h"
#include "ui/popup/list/ListItemDelegate.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace pastiva {

RowListView::RowListView(bool scrolls, QWidget *parent)
    : QListView(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The selected row is copied into the selection model for screen readers
    // only: scrolling stays the list's.
    setAutoScroll(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    // The window is sized from the rows: a scroll area's own minimum (room for
    // its scroll bar's arrows) would take space the window never counted,
    // pushing the blocks below it out of a short list's window.
    if (scrolls)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The rows are drawn over the popup's own background.
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

HistoryListModel *RowListView::listModel() const
{
    return qobject_cast<HistoryListModel *>(model());
}

int RowListView::contentHeight()
{
    // The list's own layout of its rows, made now if it is due: every row is
    // measured once per change, not again here.
    if (!model() || model()->rowCount() == 0)
        return 0;
    executeDelayedItemsLayout();
    return contentsSize().height();
}

void RowListView::scrollToRow(int row)
{
    executeDelayedItemsLayout();
    scrollTo(model()->index(row, 0), QAbstractItemView::EnsureVisible);
}

void RowListView::doItemsLayout()
{
    // Every row is measured now, all with the same setting.
    if (const auto *delegate = qobject_cast<const ListItemDelegate *>(itemDelegate())) {
        const ListItemDelegate::MeasuringPass pass(*delegate);
        QListView::doItemsLayout();
    } else {
        QListView::doItemsLayout();
    }
}

void RowListView::mouseMoveEvent(QMouseEvent *event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (row != m_hovered) {
        m_hovered = row;
        if (row >= 0)
            emit rowEntered(row);
    }
    // Let the move reach the popup's content, which ends keyboard steering.
    event->ignore();
}

void RowListView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
}

void RowListView::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() == Qt::LeftButton && row >= 0 && row == std::exchange(m_pressed, -1))
        emit rowClicked(row, eventModifierFlags(event->modifiers()));
}

void RowListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click already chose the row.
    event->accept();
}

void RowListView::leaveEvent(QEvent *event)
{
    m_hovered = -1;
    QListView::leaveEvent(event);
}

} // namespace pastiva
