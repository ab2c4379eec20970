#include "ui/popup/list/HistoryListView.h"

#include "core/navigation/AppState.h"
#include "core/navigation/ModifierFlags.h"

namespace pastiva {

HistoryListView::HistoryListView(AppState &appState, ModifierFlags &modifierFlags, QWidget *parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_modifierFlags(modifierFlags)
{
}

HistoryListView::~HistoryListView() = default;

int HistoryListView::idealHeight() const
{
    return 0;
}

void HistoryListView::setSceneActive(bool active)
{
    if (!active) {
        m_modifierFlags.setFlags({});
    }
    m_appState.setKeyboardNavigating(true);
}

} // namespace pastiva
