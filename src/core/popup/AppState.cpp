#include "core/popup/AppState.h"

#include "core/clipboard/Clipboard.h"
#include "core/popup/Neighbours.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/Graphemes.h"
#include "platform/PasteboardType.h"

#include <QCoreApplication>

namespace pastiva {

AppState::AppState(const History::Dependencies &dependencies, QObject *parent)
    : QObject(parent)
    , m_clipboard(dependencies.clipboard)
    , m_defaults(dependencies.defaults)
    , m_history(std::make_unique<History>(dependencies))
    , m_popup(*m_history, dependencies.defaults)
{
    m_footer = std::make_unique<Footer>(dependencies.defaults,
        Footer::Actions{
            [this] { m_history->clear(); },
            [this] { m_history->clearAll(); },
            [this] { openPreferences(); },
            [this] { openAbout(); },
            [this] { quit(); },
        },
        dependencies.scheduler);
    followHistory();
    followPopup();
}

void AppState::followPopup()
{
    connect(&m_popup, &Popup::shortcutPressed, this,
        [this](const DecoratorPtr &decorator) { setSelection(decorator->id()); });
    connect(&m_popup, &Popup::cycleStepped, this, [this] { highlightNext(true); });
    // Once the event loop runs, as the release that ended the cycle is handled first.
    connect(
        &m_popup, &Popup::cycleEnded, this, [this] { select(); }, Qt::QueuedConnection);
}

void AppState::followHistory()
{
    const auto *history = m_history.get();
    connect(history, &History::itemsAddedOrRemoved, &m_popup, &Popup::requestResize);
    connect(history, &History::cleared, &m_popup, &Popup::close);
    // Closed before the copy: the paste goes to the window the popup hid.
    connect(history, &History::itemChosen, &m_popup, &Popup::close);
    connect(
        history, &History::unpinned, this, [this](const DecoratorPtr &decorator) { setScrollTarget(decorator->id()); });
    connect(history, &History::searchFinished, this, &AppState::selectAfterSearch);
}

void AppState::selectAfterSearch()
{
    // A search highlights its best match; an emptied one goes back to the
    // newest copy.
    if (!m_history->searchQuery().isEmpty()) {
        highlightFirst();
    } else {
        const auto unpinned = m_history->unpinnedItems();
        setSelection(unpinned.isEmpty() ? std::nullopt : std::optional(unpinned.first()->id()));
    }
    m_popup.setNeedsResize(true);
}

AppState::~AppState() = default;

void AppState::setSelection(const std::optional<QUuid> &id)
{
    const bool changed = m_selection != id;
    m_selection = id;
    selectWithoutScrolling(id);
    setScrollTarget(id);
    if (changed)
        emit selectionChanged();
}

void AppState::selectWithoutScrolling(const std::optional<QUuid> &id)
{
    m_selectionIsUsersChoice = false;
    m_history->setSelectedItem(nullptr);
    m_footer->setSelectedItem(nullptr);
    if (!id)
        return;
    for (const auto &decorator : m_history->items()) {
        if (decorator->id() == *id) {
            m_history->setSelectedItem(decorator);
            return;
        }
    }
    for (auto *item : m_footer->items()) {
        if (item->id() == *id) {
            m_footer->setSelectedItem(item);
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

void AppState::setKeyboardNavigating(bool navigating)
{
    const bool changed = m_isKeyboardNavigating != navigating;
    m_isKeyboardNavigating = navigating;
    if (changed)
        emit keyboardNavigatingChanged();
    // On every assignment: a row hovered while the keyboard steered is taken
    // now; the pointer moving took it.
    if (const auto hovered = std::exchange(m_hoverSelection, std::nullopt)) {
        setSelection(hovered);
        if (!navigating)
            markSelectionAsUsersChoice();
    }
}

void AppState::selectFromKeyboardNavigation(const std::optional<QUuid> &id)
{
    setKeyboardNavigating(true);
    setSelection(id);
}

Decorators AppState::visibleItems() const
{
    Decorators visible;
    for (const auto &decorator : m_history->items()) {
        if (decorator->isVisible())
            visible << decorator;
    }
    return visible;
}

QList<FooterItem *> AppState::visibleFooterItems() const
{
    QList<FooterItem *> visible;
    for (auto *item : m_footer->items()) {
        if (item->isVisible())
            visible << item;
    }
    return visible;
}

std::optional<QUuid> AppState::firstVisibleFooterId() const
{
    const auto footer = visibleFooterItems();
    return footer.isEmpty() ? std::nullopt : std::optional(footer.first()->id());
}

void AppState::highlightFirst()
{
    const auto visible = visibleItems();
    if (!visible.isEmpty())
        selectFromKeyboardNavigation(visible.first()->id());
}

void AppState::highlightPrevious()
{
    setKeyboardNavigating(true);
    if (const auto &selected = m_history->selectedItem()) {
        if (const auto previous = itemBefore(visibleItems(), selected->id()))
            selectFromKeyboardNavigation((*previous)->id());
    } else if (auto *selectedFooter = m_footer->selectedItem()) {
        const auto footer = visibleFooterItems();
        if (const auto previous = itemBefore(footer, selectedFooter->id())) {
            selectFromKeyboardNavigation((*previous)->id());
        } else if (!footer.isEmpty() && footer.first()->id() == selectedFooter->id()) {
            const auto visible = visibleItems();
            if (!visible.isEmpty())
                selectFromKeyboardNavigation(visible.last()->id());
        }
    }
}

void AppState::highlightNext(bool allowCycle)
{
    if (const auto &selected = m_history->selectedItem()) {
        const auto visible = visibleItems();
        if (const auto next = itemAfter(visible, selected->id()))
            selectFromKeyboardNavigation((*next)->id());
        else if (!visible.isEmpty() && visible.last()->id() == selected->id()) {
            if (const auto footer = firstVisibleFooterId())
                selectFromKeyboardNavigation(footer);
            else if (allowCycle)
                highlightFirst();
        }
    } else if (auto *selectedFooter = m_footer->selectedItem()) {
        if (const auto next = itemAfter(visibleFooterItems(), selectedFooter->id()))
            selectFromKeyboardNavigation((*next)->id());
        else if (allowCycle)
            highlightFirst();
    } else {
        selectFromKeyboardNavigation(firstVisibleFooterId());
    }
}

void AppState::highlightLast()
{
    if (const auto &selected = m_history->selectedItem()) {
        const auto visible = visibleItems();
        if (!visible.isEmpty() && visible.last()->id() == selected->id()) {
            if (const auto footer = firstVisibleFooterId()) {
                selectFromKeyboardNavigation(footer);
                return;
            }
        }
        selectFromKeyboardNavigation(visible.isEmpty() ? std::nullopt : std::optional(visible.last()->id()));
    } else if (m_footer->selectedItem()) {
        const auto footer = visibleFooterItems();
        selectFromKeyboardNavigation(footer.isEmpty() ? std::nullopt : std::optional(footer.last()->id()));
    } else {
        selectFromKeyboardNavigation(firstVisibleFooterId());
    }
}

void AppState::select(EventModifierFlags modifiers)
{
    // Return pressed right after typing acts on the typed text's matches,
    // never on a row the search is about to hide.
    m_history->finishSearch();
    if (const auto selected = m_history->selectedItem(); selected && m_history->items().contains(selected)) {
        m_history->select(selected, modifiers);
    } else if (auto *item = m_footer->selectedItem()) {
        // A stray step (the held hotkey's key typed as a letter, a deletion
        // moving on from the last row) must not clear the history.
        if (item->destroysData() && !m_selectionIsUsersChoice)
            return;
        m_footer->runFromSelection(*item);
    } else {
        // Nothing selected: what was typed becomes a copy of its own.
        m_clipboard.pasteboard().write(
            {PasteboardItem{{{PasteboardType::string(), m_history->searchQuery().toUtf8()}}}});
        m_clipboard.checkForChangesInPasteboard();
        m_history->setSearchQuery(QString());
    }
}

void AppState::openPreferences()
{
    if (m_windows.openPreferences)
        m_windows.openPreferences();
}

void AppState::openAbout()
{
    if (m_windows.openAbout)
        m_windows.openAbout();
}

void AppState::quit()
{
    if (m_windows.quit)
        m_windows.quit();
    else
        QCoreApplication::quit();
}

QString AppState::menuIconText() const
{
    const auto unpinned = m_history->unpinnedItems();
    if (unpinned.isEmpty())
        return {};
    auto text = Graphemes::shortened(Graphemes::shortened(unpinned.first()->item()->previewableText(10001), 10000), 100)
                    .trimmed();
    text.removeIf([](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\u000B' || c == u'\u000C' || c == u'\u0085' || c == u'\u2028'
            || c == u'\u2029';
    });
    return Graphemes::shortened(text, 20);
}

bool AppState::searchVisible() const
{
    if (!m_defaults.value(Keys::showSearch))
        return false;
    return m_defaults.value(Keys::searchVisibility) == SearchVisibility::always || !m_history->searchQuery().isEmpty();
}

} // namespace pastiva
