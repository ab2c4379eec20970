#include "core/history/HistoryItemDecorator.h"

namespace pastiva {

HistoryItemDecorator::HistoryItemDecorator(HistoryItemPtr item, KeyShortcuts shortcuts, QObject *parent)
    : QObject(parent)
    , m_item(std::move(item))
    , m_title(m_item->title())
    , m_shortcuts(std::move(shortcuts))
{
}

void HistoryItemDecorator::setTitle(const QString &title)
{
    if (m_title != title) {
        m_title = title;
        emit titleChanged();
    }
}

void HistoryItemDecorator::setAttributedTitle(std::optional<AttributedTitle> title)
{
    if (m_attributedTitle != title) {
        m_attributedTitle = std::move(title);
        emit attributedTitleChanged();
    }
}

void HistoryItemDecorator::setVisible(bool visible)
{
    if (m_isVisible != visible) {
        m_isVisible = visible;
        emit visibleChanged();
    }
}

void HistoryItemDecorator::setSelected(bool selected)
{
    if (m_isSelected != selected) {
        m_isSelected = selected;
        emit selectedChanged();
    }
}

void HistoryItemDecorator::setShortcuts(KeyShortcuts shortcuts)
{
    auto sameKeys = [](const KeyShortcuts &a, const KeyShortcuts &b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i].key != b[i].key || a[i].modifierFlags != b[i].modifierFlags)
                return false;
        }
        return true;
    };
    const bool changed = !sameKeys(m_shortcuts, shortcuts);
    m_shortcuts = std::move(shortcuts);
    if (changed)
        emit shortcutsChanged();
}

void HistoryItemDecorator::highlight(const QString &query, const CharacterRanges &ranges)
{
    // Filled in with the search.
    Q_UNUSED(query);
    Q_UNUSED(ranges);
}

} // namespace pastiva
