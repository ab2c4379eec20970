/*
 * Opens, closes and sizes the panel, and runs the popup's hotkey as a small state machine. The
 * first press comes from the hotkey service and opens the panel; the hotkey is then disabled, so
 * later presses arrive through handleKeyDown and releases through handleFlagsChanged. A second
 * press with the modifiers still held turns opening into cycle, and releasing them ends the cycle.
 * reset() returns to toggle and enables the hotkey again.
 */
#include "core/popup/Popup.h"

#include "core/popup/KeyTranslation.h"
#include "core/popup/PopupPanel.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/HotkeyService.h"

#include <QGuiApplication>

namespace pastiva {

namespace {
const auto popupHotkey = QStringLiteral("popup");

bool allModifiersReleased(EventModifierFlags flags)
{
    return (flags.toInt() & deviceIndependentFlagsMask) == 0;
}
} // namespace

Popup::Popup(History &history, Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_history(history)
    , m_defaults(defaults)
{
}

void Popup::setHotkeyService(HotkeyService *service)
{
    m_hotkeys = service;
    if (!service)
        return;
    // The recorded pin and delete shortcuts are matched by keyChord from the popup's own key
    // presses, so they are switched off as hotkeys.
    service->setEnabled(QStringLiteral("pin"), false);
    service->setEnabled(QStringLiteral("delete"), false);
    // The observer also gets the current value, which registers the shortcut at once. It checks
    // m_hotkeys on each call because the service may have been set to null since.
    m_defaults.observe(
        Keys::popupShortcut, this,
        [this](const OptionalShortcut &shortcut) {
            if (m_hotkeys)
                m_hotkeys->setShortcut(popupHotkey, shortcut);
        },
        Defaults::Observe::initialAndChanges);
    connect(service, &HotkeyService::keyDown, this, [this](const QString &name) {
        if (name == popupHotkey)
            handleFirstKeyDown();
    });
}

void Popup::setNeedsResize(bool needsResize)
{
    if (m_needsResize != needsResize) {
        m_needsResize = needsResize;
        emit needsResizeChanged();
    }
}

void Popup::requestResize()
{
    // Queued, so the flag goes up from the event loop once the current call chain has finished.
    QMetaObject::invokeMethod(
        this, [this] { setNeedsResize(true); }, Qt::QueuedConnection);
}

void Popup::open(double height, PopupPosition position)
{
    if (m_panel)
        m_panel->open(height, position);
}

void Popup::close()
{
    if (m_panel)
        m_panel->close();
}

void Popup::toggle(PopupPosition position)
{
    if (isClosed())
        open(m_height, position);
    else
        close();
}

bool Popup::isClosed() const
{
    return !m_panel || !m_panel->isPresented();
}

void Popup::reset()
{
    m_state = State::toggle;
    setHotkeyEnabled(true);
}

void Popup::resize(double height)
{
    // The argument is only the part between the fixed ones: with header 30, height 200, pinned 40,
    // footer 60 and padding 5 the total is 340. It is stored even without a panel, as the next
    // open uses it.
    m_height = m_headerHeight + height + m_pinnedItemsHeight + m_footerHeight + 2 * verticalPadding;
    if (m_panel)
        m_panel->verticallyResize(m_height);
    setNeedsResize(false);
}

void Popup::setHotkeyEnabled(bool enabled)
{
    if (m_hotkeys)
        m_hotkeys->setEnabled(popupHotkey, enabled);
}

EventModifierFlags Popup::heldModifiers() const
{
    return m_heldModifiers ? m_heldModifiers() : eventModifierFlags(QGuiApplication::queryKeyboardModifiers());
}

bool Popup::modifiersHeld() const
{
    // Without a supplied reader the modifiers count as held; a later release or key press then
    // corrects the state.
    return !m_heldModifiers || !allModifiersReleased(m_heldModifiers());
}

void Popup::handleFirstKeyDown()
{
    if (!isClosed()) {
        close();
        return;
    }
    open(m_height, m_defaults.value(Keys::popupPosition));
    // Further presses of the hotkey's key now reach the panel as key events.
    setHotkeyEnabled(false);
    // A quick tap is over before the panel has the keyboard, and the panel
    // then never sees the release: without this, the next tap would cycle.
    m_state = modifiersHeld() ? State::opening : State::toggle;
}

bool Popup::isHotKeyCode(unsigned int keyCode) const
{
    const auto shortcut = m_defaults.value(Keys::popupShortcut);
    return shortcut && shortcut->keyCode == keyCode;
}

bool Popup::holdsHotKeyModifiers(EventModifierFlags flags) const
{
    const auto shortcut = m_defaults.value(Keys::popupShortcut);
    if (!shortcut)
        return false;
    // A subset test, where isHotKeyModifiers wants an exact match: for a Ctrl+Shift hotkey,
    // holding Ctrl+Shift+Alt passes here but not there. A hotkey without modifiers always passes.
    const auto wanted = shortcut->modifiers.toInt() & deviceIndependentFlagsMask;
    return (flags.toInt() & wanted) == wanted;
}

bool Popup::isHotKeyModifiers(EventModifierFlags flags) const
{
    const auto shortcut = m_defaults.value(Keys::popupShortcut);
    return shortcut
        && EventModifierFlags::fromInt(flags.toInt() & deviceIndependentFlagsMask)
        == EventModifierFlags::fromInt(shortcut->modifiers.toInt() & deviceIndependentFlagsMask);
}

bool Popup::handleKeyDown(const KeyEvent &event)
{
    if (!isHotKeyCode(event.keyCode))
        return false;
    // Items come before cycling, so an item whose shortcut uses the hotkey's key can still be
    // picked.
    if (const auto item = m_history.pressedShortcutItem(event.keyCode, event.modifierFlags)) {
        emit shortcutPressed(item);
        // Queued, so the selection runs after this key event is done. The modifiers are copied
        // because the event is only a reference.
        QMetaObject::invokeMethod(
            this, [this, item, modifiers = event.modifierFlags] { m_history.select(item, modifiers); },
            Qt::QueuedConnection);
        return true;
    }
    // The hotkey's key without its modifiers: they were let go where the
    // panel could not hear it (before it had the keyboard, or while the
    // window manager held the keyboard), so this is typing, not a step.
    if (m_state != State::toggle && !holdsHotKeyModifiers(event.modifierFlags))
        m_state = State::toggle;
    if (m_state == State::opening)
        m_state = State::cycle;
    if (m_state == State::cycle) {
        emit cycleStepped();
        return true;
    }
    // Only the toggle state gets this far: the full chord closes the open popup, and the key with
    // other modifiers is left as typing.
    if (isHotKeyModifiers(event.modifierFlags)) {
        close();
        return true;
    }
    return false;
}

bool Popup::handleFlagsChanged(EventModifierFlags flags)
{
    // Letting go of one modifier out of several changes nothing; the cycle lasts until the last is
    // up.
    if (!allModifiersReleased(flags))
        return false;
    if (m_state == State::cycle) {
        emit cycleEnded();
        return true;
    }
    // Released without a second press: the popup stays open, and the next full chord closes it
    // instead of stepping.
    if (m_state == State::opening)
        m_state = State::toggle;
    return false;
}

} // namespace pastiva
