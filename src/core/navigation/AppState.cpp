#include "core/navigation/AppState.h"

namespace pastiva {

AppState::AppState(const History::Dependencies &dependencies, QObject *parent)
    : QObject(parent)
    , m_history(std::make_unique<History>(dependencies, *this))
{
}

AppState::~AppState() = default;

void AppState::setSelection(const std::optional<QUuid> &id)
{
    // Compared before the store, but only the signal depends on it: marks and scroll target are
    // renewed even for the same id. selectionChanged comes last, so its listeners find both up to
    // date.
    const bool changed = m_selection != id;
    m_selection = id;
    selectWithoutScrolling(id);
    setScrollTarget(id);
    if (changed)
        emit selectionChanged();
}

void AppState::selectWithoutScrolling(const std::optional<QUuid> &id)
{
    m_history->setSelectedItem(nullptr);
    if (!id)
        return;
    for (const auto &decorator : m_history->items()) {
        if (decorator->id() == *id) {
            m_history->setSelectedItem(decorator);
            return;
        }
    }
}

void AppState::setScrollTarget(const std::optional<QUuid> &id)
{
    if (m_scrollTarget != id) {
        m_scrollTarget = id;
        emit scrollTargetChanged();
    }
}

void AppState::selectFromKeyboardNavigation(const std::optional<QUuid> &id)
{
    m_isKeyboardNavigating = true;
    setSelection(id);
}

void AppState::highlightFirst()
{
    for (const auto &decorator : m_history->items()) {
        if (decorator->isVisible()) {
            selectFromKeyboardNavigation(decorator->id());
            return;
        }
    }
}

} // namespace pastiva
