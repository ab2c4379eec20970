/*
 * Carries out a classified key press on the app state and on its history, footer and popup.
 * handle() switches over the result of keyChord, and a press that is no command goes to
 * chooseByShortcut. A press comes back ignored when no item claims it or when the footer declines
 * a clear chord, and it then continues as typing. Choosing an item by shortcut is the one path
 * that finishes later, through the scheduler.
 */
#include "core/popup/KeyHandlingView.h"

#include "core/popup/AppState.h"
#include "core/popup/KeyChord.h"
#include "core/popup/KeyTranslation.h"
#include "core/text/Graphemes.h"

#include <QGuiApplication>

namespace pastiva {

using namespace std::chrono_literals;

KeyHandlingView::KeyHandlingView(
    AppState &appState, const Defaults &defaults, const KeyCodeMapper &mapper, Scheduler &scheduler)
    : m_appState(appState)
    , m_defaults(defaults)
    , m_mapper(mapper)
    , m_scheduler(scheduler)
    , m_heldModifiers([] { return eventModifierFlags(QGuiApplication::queryKeyboardModifiers()); })
{
}

// Counts graphemes rather than UTF-16 units, so an emoji made of several units goes in one press.
// For "ab" the count is 2 and the text is cut at the offset of grapheme 1, leaving "a".
QString KeyHandlingView::withoutLastCharacter(const QString &text)
{
    const auto count = Graphemes::count(text);
    return count == 0 ? text : text.left(Graphemes::utf16Offset(text, count - 1));
}

QString KeyHandlingView::withoutLastWord(const QString &text)
{
    auto words = text.split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty())
        words.removeLast();
    // The trailing space lets the next word be typed straight away: "foo bar" becomes "foo ". Runs
    // of spaces shrink to one, since the empty parts were dropped, and a single word leaves an
    // empty text.
    return words.isEmpty() ? QString() : words.join(u' ') + u' ';
}

void KeyHandlingView::editSearch(const std::function<QString(const QString &)> &edit)
{
    if (m_focusSearchField)
        m_focusSearchField();
    auto &history = m_appState.history();
    history.setSearchQuery(edit(history.searchQuery()));
}

KeyHandlingView::Result KeyHandlingView::runClear(const QString &title)
{
    return m_appState.footer().runFromChord(title) ? Result::handled : Result::ignored;
}

KeyHandlingView::Result KeyHandlingView::chooseByShortcut(const std::optional<KeyEvent> &event)
{
    auto &history = m_appState.history();
    // Matched by keycode, so a press whose key could not be named can still pick an item.
    const auto item = event ? history.pressedShortcutItem(event->keyCode, event->modifierFlags) : nullptr;
    if (!item)
        return Result::ignored; // typing
    m_appState.setSelection(item->id());
    // A moment for the selection to show before the popup closes. The action
    // follows the modifiers held when it runs, not those of the press: letting
    // go of Alt in that moment copies instead of pasting.
    m_scheduler.schedule(50ms, [&history, item, held = m_heldModifiers] { history.select(item, held()); });
    return Result::handled;
}

KeyHandlingView::Result KeyHandlingView::handle(const std::optional<KeyEvent> &event)
{
    auto &history = m_appState.history();
    switch (keyChord(event, m_defaults, m_mapper)) {
    case KeyChord::runClear:
        return runClear(QStringLiteral("clear"));
    case KeyChord::runClearAll:
        return runClear(QStringLiteral("clear_all"));
    case KeyChord::emptySearch:
        history.setSearchQuery(QString());
        return Result::handled;
    case KeyChord::deleteSelected:
        if (const auto selected = history.selectedItem()) {
            // The selection moves on while the item is still in the list, since afterwards there
            // would be no place to step from. `selected` was fetched beforehand and still names
            // the item to delete.
            m_appState.highlightNext(false);
            history.deleteItem(selected);
        }
        return Result::handled;
    case KeyChord::eraseSearchCharacter:
        editSearch(withoutLastCharacter);
        return Result::handled;
    case KeyChord::eraseSearchWord:
        editSearch(withoutLastWord);
        return Result::handled;
    case KeyChord::stepDown:
        m_appState.highlightNext(false);
        // Marked after each movement chord because a footer item that destroys data may be chosen
        // only from a selection the user made on purpose.
        m_appState.markSelectionAsUsersChoice();
        return Result::handled;
    case KeyChord::jumpToEnd:
        m_appState.highlightLast();
        m_appState.markSelectionAsUsersChoice();
        return Result::handled;
    case KeyChord::stepUp:
        m_appState.highlightPrevious();
        m_appState.markSelectionAsUsersChoice();
        return Result::handled;
    case KeyChord::jumpToStart:
        m_appState.highlightFirst();
        m_appState.markSelectionAsUsersChoice();
        return Result::handled;
    case KeyChord::showSettings:
        m_appState.openPreferences();
        return Result::handled;
    case KeyChord::togglePinOfSelected:
        history.togglePin(history.selectedItem());
        return Result::handled;
    case KeyChord::chooseSelected:
        // The modifiers of the press itself count here, unlike in chooseByShortcut, which reads
        // them when its delayed action runs.
        m_appState.select(event ? event->modifierFlags : EventModifierFlags());
        return Result::handled;
    case KeyChord::dismiss:
        m_appState.popup().close();
        return Result::handled;
    case KeyChord::otherWithModifier:
    case KeyChord::otherPlain:
        return chooseByShortcut(event);
    }
    return Result::ignored;
}

} // namespace pastiva
