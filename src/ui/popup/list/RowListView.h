#pragma once

#include "platform/EventModifierFlags.h"

#include <QListView>

namespace pastiva {

class HistoryListModel;

// A block of rows that never takes the keyboard (the search field keeps it)
// and keeps no selection of its own: it reports the row under the pointer and
// clicks, the list decides what they do.
class RowListView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowListView)

public:
    explicit RowListView(bool scrolls, QWidget *parent = nullptr);

    HistoryListModel *listModel() const;
    // The sum of the rows' heights.
    int contentHeight();
    // Scrolls `row` just into view, with the rows laid out first: right after
    // the rows changed, Qt would not know where the row is and scroll nothing.
    void scrollToRow(int row);
    void doItemsLayout() override;

signals:
    void rowEntered(int row);
    void rowClicked(int row, EventModifierFlags modifiers);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_hovered = -1;
    int m_pressed = -1;
};

} // namespace pastiva
