#include "ui/settings/PinsTableModel.h"

#include "core/history/History.h"

#include <QFont>
#include <QPalette>

namespace pastiva::settings {

PinsTableModel::PinsTableModel(History *history, const Defaults &defaults, const KeyCodeMapper &mapper, QObject *parent)
    : QAbstractTableModel(parent)
    , m_history(history)
{
    if (m_history) {
        m_pins.emplace(*m_history, defaults, mapper);
        connect(m_history, &History::itemsChanged, this, &PinsTableModel::refresh);
    }
    refresh();
}

// The observers capture this model, and the items can outlive it.
PinsTableModel::~PinsTableModel()
{
    release();
}

PinsTableModel::Row PinsTableModel::makeRow(const HistoryItemPtr &item)
{
    Row row{item, EditableContent(*item)};
    row.observation = item->observe([this, raw = item.get()](HistoryItem::Field field) {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].item.get() != raw)
                continue;
            if (field == HistoryItem::Field::pin && !raw->pin()) {
                // Unpinned elsewhere: the row goes once the change is done.
                QMetaObject::invokeMethod(this, &PinsTableModel::refresh, Qt::QueuedConnection);
                return;
            }
            emit dataChanged(index(int(i), 0), index(int(i), columns - 1));
            return;
        }
    });
    return row;
}

void PinsTableModel::release()
{
    for (const auto &row : m_rows)
        row.item->unobserve(row.observation);
}

void PinsTableModel::refresh()
{
    const auto pinned = m_pins ? m_pins->inOrder() : std::vector<HistoryItemPtr>();
    const bool same = pinned.size() == m_rows.size()
        && std::equal(pinned.begin(), pinned.end(), m_rows.begin(),
            [](const HistoryItemPtr &item, const Row &row) { return item == row.item; });
    if (same)
        return;
    beginResetModel();
    release();
    m_rows.clear();
    for (const auto &item : pinned)
        m_rows.push_back(makeRow(item));
    endResetModel();
}

int PinsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PinsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Column::columns);
}

// Gives null for a row out of range, so pinChoices and remove need no bounds check of their own.
HistoryItemPtr PinsTableModel::item(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].item : nullptr;
}

bool PinsTableModel::isRichText(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[std::size_t(row)].content.isRichText();
}

QVariant PinsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const auto &row = m_rows[std::size_t(index.row())];
    switch (index.column()) {
    case Column::key:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return row.item->pin().value_or(QString());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        break;
    case Column::alias:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return row.item->title();
        break;
    case Column::content:
        if (!row.content.isEditable()) {
            if (role == Qt::DisplayRole)
                return tr("Not text");
            if (role == Qt::FontRole) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            if (role == Qt::ForegroundRole)
                return QPalette().brush(QPalette::PlaceholderText);
            break;
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return row.item->previewableText();
        if (role == Qt::ToolTipRole && row.content.isRichText())
            return tr("Editing keeps the text only: the formatting of this item is lost.");
        break;
    default:
        break;
    }
    return {};
}

QVariant PinsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Column::key:
        return tr("Key", "the key that chooses a pinned item in the popup");
    case Column::alias:
        return tr("Alias");
    case Column::content:
        return tr("Content");
    default:
        return {};
    }
}

Qt::ItemFlags PinsTableModel::flags(const QModelIndex &index) const
{
    auto flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return flags;
    const auto &row = m_rows[std::size_t(index.row())];
    if (index.column() != Column::content || row.content.isEditable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList PinsTableModel::pinChoices(int row) const
{
    const auto item = this->item(row);
    return item && m_pins ? m_pins->choices(*item) : QStringList();
}

bool PinsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(m_rows.size()))
        return false;
    auto &row = m_rows[std::size_t(index.row())];
    const auto text = value.toString();
    switch (index.column()) {
    case Column::key:
        return m_pins && m_pins->changePin(*row.item, text);
    case Column::alias:
        if (row.item->title() == text)
            return false;
        row.item->setTitle(text);
        return true;
    case Column::content:
        return row.content.edit(*row.item, text);
    default:
        return false;
    }
}

// The item is held by its own pointer here, so it stays alive while the history removes it.
void PinsTableModel::remove(int row)
{
    const auto item = this->item(row);
    if (!item || !m_history)
        return;
    for (const auto *list : {&m_history->items(), &m_history->all()}) {
        for (const auto &decorator : *list) {
            if (decorator->item() == item) {
                m_history->deleteItem(decorator);
                refresh();
                // Leaves both loops at once, since the deletion can change the lists being walked.
                return;
            }
        }
    }
}

} // namespace pastiva::settings
