#include "ui/popup/list/HistoryListModel.h"

#include "core/popup/AppState.h"
#include "core/presentation/ColorImage.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/popup/FooterText.h"
#include "ui/popup/list/RowAccessibleText.h"

namespace pastiva {

HistoryListModel::HistoryListModel(AppState &appState, Block block, QObject *parent)
    : QAbstractListModel(parent)
    , m_appState(appState)
    , m_block(block)
{
    refresh();
}

int HistoryListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_block == Block::footer ? m_footer.size() : m_decorators.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row(index.row()).title;
    case Qt::AccessibleTextRole:
        return accessibleText(index.row());
    case Qt::ToolTipRole: {
        const auto help = m_block == Block::footer ? row(index.row()).help : QString();
        return help.isEmpty() ? QVariant() : QVariant(help);
    }
    default:
        return {};
    }
}

ListRow HistoryListModel::row(int row) const
{
    if (m_block == Block::footer) {
        const auto *item = m_footer.value(row);
        if (!item)
            return {};
        const auto help = item->help() ? footerText(*item->help()) : QString();
        return {item->id(), nullptr, {}, {}, {}, std::nullopt, footerText(item->label()), item->shortcuts(),
            item->isSelected(), help};
    }
    const auto decorator = m_decorators.value(row);
    if (!decorator)
        return {};
    followShown(decorator.get());
    const QSize thumbnail = decorator->thumbnailSize();
    return {decorator->id(), &decorator->applicationImage(), thumbnail, decorator->thumbnailImage(),
        thumbnail.isEmpty() ? ColorImage::from(decorator->title()) : QImage(), decorator->attributedTitle(),
        decorator->shownTitle(), decorator->shortcuts(), decorator->isSelected(), {}};
}

QString HistoryListModel::accessibleText(int row) const
{
    const int count = rowCount();
    if (m_block == Block::footer) {
        const auto *item = m_footer.value(row);
        return item ? RowAccessibleText::ofAction(footerText(item->label()), item->shortcuts(), row + 1, count)
                    : QString();
    }
    const auto decorator = m_decorators.value(row);
    if (!decorator)
        return {};
    const bool pinsFirst = m_appState.history().defaults().value(Keys::pinTo) == PinsPosition::top;
    const bool first = (m_block == Block::pinned) == pinsFirst;
    const int position = (first ? 0 : m_otherHistoryRows) + row + 1;
    return RowAccessibleText::ofItem(*decorator, position, count + m_otherHistoryRows);
}

void HistoryListModel::requestImages(int row) const
{
    if (const auto &decorator = m_decorators.value(row))
        decorator->requestThumbnail();
}

DecoratorPtr HistoryListModel::decorator(int row) const
{
    return m_decorators.value(row);
}

FooterItem *HistoryListModel::footerItem(int row) const
{
    return m_footer.value(row);
}

int HistoryListModel::rowOf(const QUuid &id) const
{
    if (m_block == Block::footer) {
        for (int i = 0; i < m_footer.size(); ++i) {
            if (m_footer[i]->id() == id)
                return i;
        }
        return -1;
    }
    for (int i = 0; i < m_decorators.size(); ++i) {
        if (m_decorators[i]->id() == id)
            return i;
    }
    return -1;
}

void HistoryListModel::refresh()
{
    beginResetModel();
    m_rows.clear();
    m_decorators.clear();
    m_footer.clear();
    if (m_block == Block::footer) {
        m_footer = m_appState.footer().items();
        for (auto *item : std::as_const(m_footer))
            follow(item);
    } else {
        forgetGoneDecorators();
        // One pass over the shown list: a search refreshes it at every keystroke.
        const bool pinned = m_block == Block::pinned;
        m_otherHistoryRows = 0;
        for (const auto &decorator : m_appState.history().items()) {
            if (!decorator->isVisible())
                continue;
            if (decorator->isPinned() != pinned) {
                ++m_otherHistoryRows;
                continue;
            }
            m_decorators << decorator;
            follow(decorator.get());
        }
    }
    endResetModel();
}

void HistoryListModel::follow(HistoryItemDecorator *decorator)
{
    // Looked at once per decorator, not at every refresh: a search refreshes
    // the list at each keystroke. A long history has thousands of decorators
    // and each connection costs memory, so only what changes a row's height
    // is followed for every row (only an image has a height that changes);
    // what repaints a row is followed once it is shown (followShown). Which
    // rows there are follows the history's lists.
    if (m_seen.contains(decorator->id()))
        return;
    m_seen.insert(decorator->id());
    if (decorator->item()->hasImageContent())
        connect(decorator, &HistoryItemDecorator::imagesChanged, this, &HistoryListModel::decoratorResized);
}

void HistoryListModel::forgetGoneDecorators()
{
    // Now and then, not at every refresh: the ids of decorators gone since.
    const auto &all = m_appState.history().all();
    if (m_seen.size() <= 2 * all.size() + 64)
        return;
    QSet<QUuid> alive;
    for (const auto &decorator : all) {
        if (m_seen.contains(decorator->id()))
            alive.insert(decorator->id());
    }
    m_seen = std::move(alive);
}

void HistoryListModel::followShown(const HistoryItemDecorator *decorator) const
{
    // Rows are read for painting: a row never shown has nothing to repaint.
    // Unique connections, so that showing a row again adds none.
    auto *self = const_cast<HistoryListModel *>(this);
    for (auto signal : {&HistoryItemDecorator::titleChanged, &HistoryItemDecorator::attributedTitleChanged,
             &HistoryItemDecorator::selectedChanged, &HistoryItemDecorator::shortcutsChanged,
             &HistoryItemDecorator::thumbnailChanged, &HistoryItemDecorator::applicationImageChanged})
        connect(decorator, signal, self, &HistoryListModel::decoratorChanged, Qt::UniqueConnection);
    connect(
        decorator, &HistoryItemDecorator::visibleChanged, self, &HistoryListModel::refreshSoon, Qt::UniqueConnection);
}

void HistoryListModel::decoratorChanged()
{
    changed(sender());
}

void HistoryListModel::decoratorResized()
{
    changed(sender(), true);
}

void HistoryListModel::refreshSoon()
{
    // Many rows change visibility at once; one refresh follows them all.
    if (std::exchange(m_refreshPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPending = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void HistoryListModel::follow(FooterItem *item)
{
    if (m_followed.contains(item))
        return;
    m_followed.insert(item);
    connect(item, &FooterItem::selectedChanged, this, [this, item] { changed(item); });
}

int HistoryListModel::rowOfSource(const QObject *source) const
{
    // Made when first asked after a refresh, not at each: a search refreshes
    // the rows at every keystroke, and only a resize needs the row.
    if (m_rows.isEmpty()) {
        if (m_block == Block::footer) {
            for (int i = 0; i < m_footer.size(); ++i)
                m_rows.insert(m_footer[i], i);
        } else {
            for (int i = 0; i < m_decorators.size(); ++i)
                m_rows.insert(m_decorators[i].get(), i);
        }
    }
    return m_rows.value(source, -1);
}

void HistoryListModel::changed(const QObject *source, bool resized)
{
    if (resized) {
        const int row = rowOfSource(source);
        if (row < 0)
            return;
        emit rowResized(index(row));
    }
    // A search changes every row at once: one repaint of the block follows
    // them all. A row gone from the block since it was followed costs that
    // repaint at most.
    if (std::exchange(m_repaintPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_repaintPending = false;
            if (rowCount() > 0)
                emit dataChanged(index(0), index(rowCount() - 1));
        },
        Qt::QueuedConnection);
}

ListRow HistoryListModel::sizingRow(int row) const
{
    // What decides a row's height, without the title, the shortcuts and the
    // swatch (whose 12 points and padding never exceed the least height).
    if (const auto decorator = m_decorators.value(row))
        return {
            {}, &decorator->applicationImage(), decorator->thumbnailSize(), {}, {}, std::nullopt, {}, {}, false, {}};
    return {};
}

} // namespace pastiva
