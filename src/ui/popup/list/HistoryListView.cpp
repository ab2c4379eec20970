/*
 * Stacks three row lists in one column, the pinned rows, the scrolling history and the footer
 * actions, and keeps their heights, the preview and the screen reader state in step with the app
 * state. Signals from the history, footer, popup, settings and modifiers come in here, while
 * pointer events go back out as selections on the app state. Anything that changes the rows ends
 * in updateHeights(), which works out the ideal height and the two heights the popup is given.
 * Scrolling and popup resizing go through cancellable scheduler tasks, and the destructor has to
 * cancel them. The preview follows the selected item through two connections that are replaced at
 * each change of selection.
 */
#include "ui/popup/list/HistoryListView.h"

#include "core/popup/AppState.h"
#include "core/popup/ModifierFlags.h"
#include "core/presentation/HistoryItemDecorator.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/popup/PopupTrace.h"
#include "ui/popup/list/HistoryListModel.h"
#include "ui/popup/list/ListItemDelegate.h"
#include "ui/popup/list/ListItemLayout.h"
#include "ui/popup/list/ListSeparator.h"
#include "ui/popup/list/RowListView.h"
#include "ui/popup/preview/PreviewPopover.h"

#include <QAccessible>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pastiva {

using namespace std::chrono_literals;

namespace {

// The model's scroll and resize tasks wait this long, so that a burst of
// changes settles first.
constexpr auto settleDelay = 10ms;

} // namespace

// The order of the members matters: addRows() reads m_delegate, so the delegate and each model
// must be declared, and so initialised, before the row views. The widgets, models and delegate get
// this widget as their parent, which deletes them.
HistoryListView::HistoryListView(AppState &appState, ModifierFlags &modifierFlags, QWidget *parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_modifierFlags(modifierFlags)
    , m_delegate(
          new ListItemDelegate(appState.history().defaults(), appState.history().keyCodeMapper(), modifierFlags, this))
    , m_pinnedModel(new HistoryListModel(appState, HistoryListModel::Block::pinned, this))
    , m_unpinnedModel(new HistoryListModel(appState, HistoryListModel::Block::unpinned, this))
    , m_footerModel(new HistoryListModel(appState, HistoryListModel::Block::footer, this))
    , m_pinned(addRows(m_pinnedModel, false))
    , m_unpinned(addRows(m_unpinnedModel, true))
    , m_footer(addRows(m_footerModel, false))
    , m_pinsSeparator(new ListSeparator(this))
    , m_footerSeparator(new ListSeparator(this))
    , m_layout(new QVBoxLayout(this))
    , m_preview(new PreviewPopover(appState.history().defaults(), appState.history().keyCodeMapper(), this))
    , m_scheduler(appState.history().scheduler())
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    placeBlocks();

    auto &history = appState.history();
    auto &defaults = history.defaults();
    connect(&history, &History::itemsChanged, this, &HistoryListView::refresh);
    // The separator between the pinned and other rows is hidden while a query is set, so a query
    // changes the heights even if the rows stay the same.
    connect(&history, &History::searchQueryChanged, this, &HistoryListView::updateHeights);
    connect(&history, &History::selectedItemChanged, this, &HistoryListView::followSelectedItem);
    connect(&history, &History::selectedItemChanged, this, &HistoryListView::announceSelectedRow);
    connect(&appState.footer(), &Footer::selectedItemChanged, this, &HistoryListView::announceSelectedRow);
    m_pinned->setAccessibleName(tr("Pinned items"));
    m_unpinned->setAccessibleName(tr("History"));
    m_footer->setAccessibleName(tr("Actions"));
    // Held modifiers decide which shortcuts a row paints but not how tall it is, so a repaint is
    // enough.
    connect(&modifierFlags, &ModifierFlags::flagsChanged, this, &HistoryListView::updateRows);
    defaults.observe(Keys::pinTo, this, [this](PinsPosition) { placeBlocks(); });
    // A row's height depends on whether icons are shown, so the rows are measured again and not
    // just repainted.
    defaults.observe(Keys::showApplicationIcons, this, [this](bool) { relayoutRows(); });
    // The popup has to be asked for a new size here, since updateHeights() only records the
    // heights and announces the ideal one.
    defaults.observe(Keys::showFooter, this, [this](bool) {
        updateHeights();
        m_appState.popup().requestResize();
    });

    connect(&appState, &AppState::scrollTargetChanged, this, &HistoryListView::scrollToTargetSoon);
    connect(&appState.popup(), &Popup::needsResizeChanged, this, &HistoryListView::resizePopupSoon);
    connect(m_unpinned->verticalScrollBar(), &QScrollBar::valueChanged, this, &HistoryListView::followScrolling);

    if (auto *screen = this->screen())
        HistoryItemDecorator::setPreviewImageSize(screen->availableGeometry().size());
    // Run once more after the connections are made, so that the heights and the popup's pinned
    // height are set before the first change arrives.
    updateHeights();
}

// Both tasks capture this, and the scheduler belongs to the history and not to the view, so a task
// left waiting would run on a destroyed widget.
HistoryListView::~HistoryListView()
{
    m_scheduler.cancel(m_scrollTask);
    m_scheduler.cancel(m_resizeTask);
}

// Makes the view of one block and ties its pointer signals to that block's model, so rowEntered()
// and rowClicked() know which rows a number refers to. The delegate is shared by the three views,
// and setting it on a view does not hand over ownership.
RowListView *HistoryListView::addRows(HistoryListModel *model, bool scrolls)
{
    auto *rows = new RowListView(scrolls, this);
    rows->setModel(model);
    rows->setItemDelegate(m_delegate);
    connect(rows, &RowListView::rowEntered, this, [this, model](int row) { rowEntered(*model, row); });
    connect(rows, &RowListView::rowClicked, this,
        [this, model](int row, EventModifierFlags modifiers) { rowClicked(*model, row, modifiers); });
    // The view keeps the row sizes it measured last, so it must lay out again before
    // updateHeights() reads its content height.
    connect(model, &HistoryListModel::rowResized, this, [this, rows] {
        rows->doItemsLayout();
        updateHeights();
    });
    return rows;
}

// Can be called again whenever the pin position changes. Deleting a layout item leaves its widget
// alone, so the same views are put back in the new order.
void HistoryListView::placeBlocks()
{
    // Pinned rows stay in view above or below the scrolling ones; the footer
    // actions close the list.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    const bool top = m_appState.history().defaults().value(Keys::pinTo) == PinsPosition::top;
    if (top) {
        m_layout->addWidget(m_pinned);
        m_layout->addWidget(m_pinsSeparator);
    }
    // The stretch gives spare height to the scrolling block alone, as the pinned rows and the
    // footer have fixed heights.
    m_layout->addWidget(m_unpinned, 1);
    if (!top) {
        m_layout->addWidget(m_pinsSeparator);
        m_layout->addWidget(m_pinned);
    }
    m_layout->addWidget(m_footerSeparator);
    m_layout->addWidget(m_footer);
    updateHeights();
}

// A separator needs rows on both sides of it: three pinned rows and no others show none.
bool HistoryListView::showsPinsSeparator() const
{
    return m_pinnedModel->rowCount() > 0 && m_unpinnedModel->rowCount() > 0
        && m_appState.history().searchQuery().isEmpty();
}

// The models come first, because the later steps look up rows by id and measure content. The
// selection is then followed again even if it is the same item, as its row may have moved to
// another place or block.
void HistoryListView::refresh()
{
    m_pinnedModel->refresh();
    m_unpinnedModel->refresh();
    updateHeights();
    followSelectedItem();
    announceSelectedRow();
}

void HistoryListView::relayoutRows()
{
    for (auto *rows : {m_pinned, m_unpinned, m_footer})
        rows->doItemsLayout();
    updateHeights();
}

void HistoryListView::updateRows()
{
    for (auto *rows : {m_pinned, m_unpinned, m_footer})
        rows->viewport()->update();
}

// Sets the heights of the fixed blocks and derives two sums from them. With pinned rows of 60,
// other rows of 300, a footer of 44 and both separators of height s shown, the pinned block is 60
// + s, m_unpinnedHeight is 344 + s and the ideal height is 404 + 2s.
void HistoryListView::updateHeights()
{
    const bool separator = showsPinsSeparator();
    m_pinsSeparator->setVisible(separator);
    const int pinnedRows = m_pinned->contentHeight();
    m_pinned->setFixedHeight(pinnedRows);
    m_pinned->setVisible(pinnedRows > 0);
    const bool footerShown = m_appState.history().defaults().value(Keys::showFooter);
    m_footer->setVisible(footerShown);
    m_footerSeparator->setVisible(footerShown);
    const int footerRows = footerShown ? m_footer->contentHeight() : 0;
    m_footer->setFixedHeight(footerRows);

    const int pinnedBlock = pinnedRows + (separator ? ListSeparator::height : 0);
    const int footerBlock = footerShown ? footerRows + ListSeparator::height : 0;
    // The footer counts with the scrolling rows, as the popup is told of just two parts: this one
    // through resize() and the pinned block through setPinnedItemsHeight().
    m_unpinnedHeight = m_unpinned->contentHeight() + footerBlock;
    auto &popup = m_appState.popup();
    if (popup.pinnedItemsHeight() != pinnedBlock)
        popup.setPinnedItemsHeight(pinnedBlock);

    const int ideal = pinnedBlock + m_unpinnedHeight;
    // A resize of this widget leads back here, so the signal is sent only for a new value.
    // Otherwise a listener that resizes the window would keep the two going.
    if (ideal != m_idealHeight) {
        m_idealHeight = ideal;
        emit idealHeightChanged();
    }
}

// Runs at each change of the popup's need for a size. If the need is gone, the waiting task is
// cancelled and no new one is made.
void HistoryListView::resizePopupSoon()
{
    // A new change restarts the wait.
    m_scheduler.cancel(std::exchange(m_resizeTask, 0));
    if (m_appState.popup().needsResize())
        m_resizeTask = m_scheduler.schedule(settleDelay, [this] {
            // Cleared before the work, so that a change made by resizePopup() schedules a new task
            // and does not cancel the one now running.
            m_resizeTask = 0;
            resizePopup();
        });
}

void HistoryListView::resizePopup()
{
    auto &popup = m_appState.popup();
    // Asked again because the need may have been met during the wait.
    if (popup.needsResize())
        popup.resize(m_unpinnedHeight);
}

// Works like resizePopupSoon(): the last target set within the delay wins, and clearing the target
// cancels the scroll.
void HistoryListView::scrollToTargetSoon()
{
    m_scheduler.cancel(std::exchange(m_scrollTask, 0));
    if (m_appState.scrollTarget())
        m_scrollTask = m_scheduler.schedule(settleDelay, [this] {
            m_scrollTask = 0;
            scrollToTarget();
        });
}

void HistoryListView::scrollToTarget()
{
    const auto target = m_appState.scrollTarget();
    if (!target)
        return;
    // Only the middle block scrolls; pinned rows and actions are always in view.
    const int row = m_unpinnedModel->rowOf(*target);
    if (row >= 0)
        m_unpinned->scrollToRow(row);
    // The target is used up even when its row is not in the middle block, so a pinned target does
    // not linger. The change signal this may cause finds no target and schedules nothing.
    m_appState.setScrollTarget(std::nullopt);
}

// While the keyboard steers, a row that slides under a resting pointer must not take the
// selection, so its id is only noted for later.
void HistoryListView::rowEntered(const HistoryListModel &model, int row)
{
    const auto id = model.row(row).id;
    qCDebug(popupTraceLog) << "row" << row << "entered; keyboard steering" << m_appState.isKeyboardNavigating();
    if (m_appState.isKeyboardNavigating()) {
        m_appState.setHoverSelectionWhileKeyboardNavigating(id);
    } else {
        // The row is already under the pointer, and scrolling would move it away from there.
        m_appState.selectWithoutScrolling(id);
        m_appState.markSelectionAsUsersChoice();
    }
}

// History rows have a decorator and are passed straight to the history. A row without one is
// looked up as a footer action.
void HistoryListView::rowClicked(const HistoryListModel &model, int row, EventModifierFlags modifiers)
{
    if (const auto decorator = model.decorator(row)) {
        m_appState.history().select(decorator, modifiers);
        return;
    }
    if (const auto *item = model.footerItem(row)) {
        // The select() below is given nothing but the modifiers, so the clicked action has to be
        // the selection first.
        m_appState.setSelection(item->id());
        m_appState.markSelectionAsUsersChoice();
        m_appState.select(modifiers);
    }
}

void HistoryListView::setSceneActive(bool active)
{
    auto &history = m_appState.history();
    qCDebug(popupTraceLog) << "scene active" << active;
    if (active) {
        if (m_focusSearchField)
            m_focusSearchField();
        if (auto *screen = window()->screen())
            HistoryItemDecorator::setPreviewImageSize(screen->availableGeometry().size());
        auto &throttler = history.presentation().previewThrottler();
        // The setting is in milliseconds and the throttler takes seconds: 1500 becomes 1.5.
        throttler.setMinimumDelay(history.defaults().value(Keys::previewDelay) / 1000.0);
        throttler.cancel();
        // Set before the pointer can matter: a popup that opens under the mouse then gets its row
        // entered as a mere hover, and the first row stays selected.
        m_appState.setKeyboardNavigating(true);
        const auto unpinned = history.unpinnedItems();
        const auto pinned = history.pinnedItems();
        // The first unpinned item is preferred even when pinned rows are shown above it. The first
        // pinned item is used if there are no others, and an empty history clears the selection.
        m_appState.setSelection(!unpinned.isEmpty() ? std::optional(unpinned.first()->id())
                : !pinned.isEmpty()                 ? std::optional(pinned.first()->id())
                                                    : std::nullopt);
    } else {
        // A modifier released while another window has the keyboard is not reported here, so it
        // would seem held at the next opening.
        if (m_modifierFlags.flags() != EventModifierFlags())
            m_modifierFlags.setFlags({});
        m_appState.setKeyboardNavigating(true);
    }
}

// Moves the preview from the previous item to the selected one. It also runs when the item is
// unchanged, as after refresh(), and then the image is kept and the connections are made anew.
void HistoryListView::followSelectedItem()
{
    // Without this the previous item could still open its preview, and repeated calls for one item
    // would stack up connections. Disconnecting an empty connection does nothing.
    disconnect(m_previewConnection);
    disconnect(m_previewImageConnection);
    const auto selected = m_appState.history().selectedItem();
    if (const auto previous = m_previewed.lock(); previous && previous != selected)
        previous->releasePreviewImage();
    m_previewed = selected;
    if (!selected) {
        m_preview->close();
        return;
    }
    // Decoded while the preview's delay runs, so that it opens with its image.
    if (isVisible())
        selected->requestPreviewImage();
    // The connection lives as long as the decorator, so a shared pointer held in it would keep the
    // decorator alive for good.
    const auto follow = [this, weak = std::weak_ptr(selected)] {
        if (const auto decorator = weak.lock())
            showPreview(decorator);
    };
    m_previewConnection = connect(selected.get(), &HistoryItemDecorator::showPreviewChanged, this, follow);
    m_previewImageConnection = connect(selected.get(), &HistoryItemDecorator::previewImageChanged, this, follow);
    // The flag may already be set, in which case no signal would follow to open the preview.
    showPreview(selected);
}

void HistoryListView::announceSelectedRow()
{
    // The search field keeps the keyboard, so Qt says nothing as the
    // selection moves: the selected row is copied into the block's selection
    // model (the state screen readers read) and announced as the focus.
    if (!QAccessible::isActive())
        return;
    const auto selected = m_appState.history().selectedItem();
    const auto *footerItem = m_appState.footer().selectedItem();
    for (auto *rows : {m_pinned, m_unpinned, m_footer}) {
        auto *model = rows->listModel();
        // The footer is searched for its own selected item and the two history blocks for the
        // selected history item. A block that does not hold it gets -1 and has its selection
        // cleared, so no old row stays marked.
        const int row = model == m_footerModel ? (footerItem ? model->rowOf(footerItem->id()) : -1)
                                               : (selected ? model->rowOf(selected->id()) : -1);
        if (row < 0) {
            rows->selectionModel()->clear();
            continue;
        }
        rows->selectionModel()->setCurrentIndex(model->index(row), QItemSelectionModel::ClearAndSelect);
        // A hidden list still has its selection state updated, but no focus is announced for it.
        if (!isVisible())
            continue;
        auto *list = QAccessible::queryAccessibleInterface(rows);
        auto *table = list ? list->tableInterface() : nullptr;
        if (auto *cell = table ? table->cellAt(row, 0) : nullptr) {
            QAccessibleEvent event(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// Called for each event that could open, move or close the preview. It closes when a condition
// fails, and a later signal or scroll tries again.
void HistoryListView::showPreview(const DecoratorPtr &decorator)
{
    // A preview opens with its image or not at all: the text it would show
    // meanwhile is not what the item holds.
    if (!decorator->showPreview() || !isVisible() || decorator->isPreviewImagePending()) {
        qCDebug(popupTraceLog) << "preview closed; wanted" << decorator->showPreview() << "; list shown" << isVisible()
                               << "; image pending" << decorator->isPreviewImagePending();
        m_preview->close();
        return;
    }
    const auto row = globalRowRect(decorator->id());
    if (row.isNull()) {
        qCDebug(popupTraceLog) << "preview closed; its row is not in view";
        m_preview->close();
        return;
    }
    qCDebug(popupTraceLog) << "preview opened beside row at" << row;
    // Beside the panel as it is itself: the panel has no frame, and Qt's
    // frame margins, measured while the window manager was still framing a
    // new window, can be wrong for as long as it stays framed (a frame of
    // one pixel put the preview over the list).
    m_preview->open(decorator, row, window()->geometry());
}

// Looks in the two history blocks and gives the visible part of the row in screen coordinates, or
// a null rectangle if it is absent or scrolled away. A row 24 high whose top is 10 above the
// viewport gives a rectangle 14 high at the viewport's top.
QRect HistoryListView::globalRowRect(const QUuid &id) const
{
    for (auto *rows : {m_pinned, m_unpinned}) {
        const int row = rows->listModel()->rowOf(id);
        if (row < 0)
            continue;
        const auto rect = rows->visualRect(rows->listModel()->index(row)).intersected(rows->viewport()->rect());
        if (rect.isEmpty())
            return {};
        return QRect(rows->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    return {};
}

void HistoryListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every row the screen can show keeps its thumbnail while the popup is open.
    if (auto *screen = this->screen())
        m_appState.history().presentation().shownImages().setCapacity(std::max(ShownImages::defaultCapacity,
            int(screen->availableGeometry().height() / ListItemLayout::minimumHeight) + 1));
    // followSelectedItem() requests no image while the list is hidden, so an item selected before
    // the popup opened gets its image here.
    if (const auto selected = m_appState.history().selectedItem())
        selected->requestPreviewImage();
    scrollToTargetSoon();
    resizePopupSoon();
}

void HistoryListView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Closing the preview unsets its flag, as the model expects.
    if (const auto &selected = m_appState.history().selectedItem())
        selected->setShowPreview(false);
    // Also covers the case of no selected item, where there is no flag to unset.
    m_preview->close();
    releaseImages();
}

void HistoryListView::releaseImages()
{
    // What the next opening shows first keeps its thumbnails: the pinned rows
    // and the first screen of the others. Every other decoded image goes.
    QSet<const HistoryItemDecorator *> keep;
    for (int row = 0; row < m_pinnedModel->rowCount(); ++row)
        keep.insert(m_pinnedModel->decorator(row).get());
    const int shown = m_unpinned->viewport()->height();
    int top = 0;
    // The row that crosses the lower edge is kept too: with a viewport of 100 and rows of 40, the
    // tops are 0, 40 and 80, so three rows stay and the fourth, at 120, ends the loop.
    for (int row = 0; row < m_unpinnedModel->rowCount() && top < shown; ++row) {
        keep.insert(m_unpinnedModel->decorator(row).get());
        top += m_unpinned->sizeHintForRow(row);
    }
    m_appState.history().presentation().shownImages().releaseAllBut(keep);
}

void HistoryListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateHeights();
    // The window shrinking under the selected row (its height follows the
    // list, animated) would hide it, and its preview with it, for good.
    const bool shrank = event->oldSize().isValid() && event->size().height() < event->oldSize().height();
    // Setting the target goes through the delayed scroll, so the steps of an animated shrink
    // restart one task and the scroll comes once they settle.
    if (const auto selected = m_appState.history().selectedItem(); selected && shrank && isVisible())
        m_appState.setScrollTarget(selected->id());
}

void HistoryListView::followScrolling()
{
    // A wanted preview that found its row out of view opens once it is in
    // view, and one that is open stays beside its row.
    if (const auto selected = m_appState.history().selectedItem(); selected && selected->showPreview())
        showPreview(selected);
}

} // namespace pastiva
