#pragma once

#include "core/popup/KeyEvent.h"
#include "core/time/Scheduler.h"

#include <functional>
#include <optional>

namespace pastiva {

class AppState;
class Defaults;
class KeyCodeMapper;

// What the popup's content does with a key press, before the search field
// sees it: move, act on, delete or pin the selection, edit the search text,
// open the settings, close, or choose an item by its shortcut. The ui passes
// each key-down (and repeat) here; a press that is not handled goes on to the
// search field as typing. Main thread only.
class KeyHandlingView final {
public:
    enum class Result { handled, ignored };

    KeyHandlingView(AppState &appState, const Defaults &defaults, const KeyCodeMapper &mapper,
        Scheduler &scheduler = Scheduler::main());

    // Called when a command edits the search text, so the field has the focus.
    void setFocusSearchField(std::function<void()> focus) { m_focusSearchField = std::move(focus); }
    // The modifiers held right now, read when an item picked by its shortcut
    // is acted on. Qt's view of the keyboard unless told otherwise.
    void setHeldModifiers(std::function<EventModifierFlags()> heldModifiers)
    {
        m_heldModifiers = std::move(heldModifiers);
    }

    Result handle(const std::optional<KeyEvent> &event);

    // The search text editing commands, as rules of their own.
    static QString withoutLastCharacter(const QString &text);
    static QString withoutLastWord(const QString &text);

private:
    Result runClear(const QString &title);
    Result chooseByShortcut(const std::optional<KeyEvent> &event);
    void editSearch(const std::function<QString(const QString &)> &edit);

    AppState &m_appState;
    const Defaults &m_defaults;
    const KeyCodeMapper &m_mapper;
    Scheduler &m_scheduler;
    std::function<void()> m_focusSearchField;
    std::function<EventModifierFlags()> m_heldModifiers;
};

} // namespace pastiva
