#pragma once

#include "core/search/Search.h"
#include "core/time/Scheduler.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace pastiva {

class AppState;
class HistoryListModel;
class ListItemDelegate;
class ListSeparator;
class ModifierFlags;
class PreviewPopover;
class RowListView;

// The middle of the popup: the pinned rows fixed at the top or bottom, the
// other rows scrolling, and the footer actions below, each row painted from
// the model. Selection and hover are the app state's; the view keeps nothing
// of its own.
class HistoryListView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryListView)

public:
    HistoryListView(AppState &appState, ModifierFlags &modifierFlags, QWidget *parent = nullptr);
    ~HistoryListView() override;

    // The height that shows every row without scrolling.
    int idealHeight() const { return m_idealHeight; }

    // The panel became (true) or stopped being (false) the window with the
    // keyboard: a new opening starts at the first row with the full preview delay.
    void setSceneActive(bool active);
    // How the search field takes the keyboard when the panel becomes active.
    void setFocusSearchField(std::function<void()> focus) { m_focusSearchField = std::move(focus); }

    // The parts, for tests.
    RowListView &pinnedRows() const { return *m_pinned; }
    RowListView &unpinnedRows() const { return *m_unpinned; }
    RowListView &footerRows() const { return *m_footer; }
    bool showsPinsSeparator() const;
    PreviewPopover &preview() const { return *m_preview; }

signals:
    void idealHeightChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    RowListView *addRows(HistoryListModel *model, bool scrolls);
    void placeBlocks();
    void refresh();
    void relayoutRows();
    void updateHeights();
    void scrollToTargetSoon();
    void scrollToTarget();
    void resizePopupSoon();
    void resizePopup();
    void rowEntered(const HistoryListModel &model, int row);
    void rowClicked(const HistoryListModel &model, int row, EventModifierFlags modifiers);
    void followSelectedItem();
    void announceSelectedRow();
    void showPreview(const DecoratorPtr &decorator);
    void followScrolling();
    QRect globalRowRect(const QUuid &id) const;
    void updateRows();
    void releaseImages();

    AppState &m_appState;
    ModifierFlags &m_modifierFlags;
    std::function<void()> m_focusSearchField;
    ListItemDelegate *m_delegate;
    HistoryListModel *m_pinnedModel;
    HistoryListModel *m_unpinnedModel;
    HistoryListModel *m_footerModel;
    RowListView *m_pinned;
    RowListView *m_unpinned;
    RowListView *m_footer;
    ListSeparator *m_pinsSeparator;
    ListSeparator *m_footerSeparator;
    QVBoxLayout *m_layout;
    PreviewPopover *m_preview;
    Scheduler &m_scheduler;
    Scheduler::Token m_scrollTask = 0;
    Scheduler::Token m_resizeTask = 0;
    QMetaObject::Connection m_previewConnection;
    QMetaObject::Connection m_previewImageConnection;
    std::weak_ptr<HistoryItemDecorator> m_previewed; // holds the preview's image
    int m_idealHeight = 0;
    int m_unpinnedHeight = 0;
};

} // namespace pastiva
