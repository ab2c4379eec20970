#pragma once

#include "core/search/Search.h"
#include "ui/popup/list/ListRow.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>

namespace pastiva {

class AppState;
class FooterItem;

// One block of the list as a list model: the pinned rows, the other rows, or
// the footer actions. The rows are read from the history (or the footer) each
// time it changes; a row's own changes repaint that row only.
class HistoryListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryListModel)

public:
    enum class Block { pinned, unpinned, footer };

    HistoryListModel(AppState &appState, Block block, QObject *parent = nullptr);

    Block block() const { return m_block; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    ListRow row(int row) const;
    // What a screen reader says of the row, with its place among the rows of
    // every block shown alike (the history's, or the footer's).
    QString accessibleText(int row) const;
    // The fields of row() that its height depends on.
    ListRow sizingRow(int row) const;
    // The row is about to be painted: its thumbnail is decoded if it is not
    // held (the row is painted again when it arrives).
    void requestImages(int row) const;
    DecoratorPtr decorator(int row) const;
    FooterItem *footerItem(int row) const;
    // The row showing `id`, or -1.
    int rowOf(const QUuid &id) const;

    // Reads the rows again from the model.
    void refresh();

signals:
    // A row's size may have changed (its thumbnail was measured).
    void rowResized(const QModelIndex &index);

private:
    void follow(HistoryItemDecorator *decorator);
    void followShown(const HistoryItemDecorator *decorator) const;
    void forgetGoneDecorators();
    void decoratorChanged(); // of the sender
    void decoratorResized();
    void follow(FooterItem *item);
    int rowOfSource(const QObject *source) const;
    void changed(const QObject *source, bool resized = false);
    void refreshSoon();

    AppState &m_appState;
    const Block m_block;
    int m_otherHistoryRows = 0; // shown in the other history block
    Decorators m_decorators;
    QList<FooterItem *> m_footer;
    mutable QHash<const QObject *, int> m_rows; // by rowOfSource()
    QSet<const QObject *> m_followed; // footer items
    QSet<QUuid> m_seen; // decorators looked at by follow()
    bool m_refreshPending = false;
    bool m_repaintPending = false;
};

} // namespace pastiva
