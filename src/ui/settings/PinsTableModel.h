#pragma once

#include "core/history/EditableContent.h"
#include "core/history/PinnedItems.h"
#include "core/models/HistoryItem.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

namespace pastiva {

class Defaults;
class History;
class KeyCodeMapper;

namespace settings {

// The pinned items of the history, oldest copy first: their key, alias and
// content, edited in place. Follows pins made and removed elsewhere.
class PinsTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PinsTableModel)

public:
    enum Column { key, alias, content, columns };

    PinsTableModel(History *history, const Defaults &defaults, const KeyCodeMapper &mapper, QObject *parent = nullptr);
    ~PinsTableModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    HistoryItemPtr item(int row) const;
    // The letters row `row` may take: its own and those no item holds, in order.
    QStringList pinChoices(int row) const;
    bool isRichText(int row) const;
    // Deletes the item of `row` from the history.
    void remove(int row);
    // Reads the pinned items again when they are not the ones shown.
    void refresh();

private:
    struct Row {
        HistoryItemPtr item;
        // Judged once, when the row appears.
        EditableContent content;
        int observation = 0;
    };
    Row makeRow(const HistoryItemPtr &item);
    void release();

    History *m_history;
    std::optional<PinnedItems> m_pins;
    std::vector<Row> m_rows;
};

} // namespace settings

} // namespace pastiva
