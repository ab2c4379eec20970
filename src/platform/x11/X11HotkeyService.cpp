/*
 * Registers named shortcuts as key grabs with the X server and emits keyDown with the name when a
 * grabbed key goes down. The shortcuts wanted, the names switched off and the names whose latest
 * grab failed are kept apart, so a shortcut outlives being disabled or refused. The setters change
 * that state first and then grab or release to match. Incoming presses are compared with the same
 * state, not with a record of the grabs.
 */
#include "platform/x11/X11HotkeyService.h"

#include "platform/x11/WindowConnection.h"

#include <QSocketNotifier>

#include <iterator>

namespace pastiva::x11 {

namespace {

// The system's modifier flags as X11 modifier masks: Ctrl is Control, Alt is
// Mod1, Super is Mod4.
uint16_t modifierMask(EventModifierFlags flags)
{
    // The masks are single bits, so Ctrl (4) with Shift (1) gives 5; flags other than these four
    // add nothing.
    uint16_t mask = 0;
    if (flags.testFlag(EventModifier::shift))
        mask |= XCB_MOD_MASK_SHIFT;
    if (flags.testFlag(EventModifier::ctrl))
        mask |= XCB_MOD_MASK_CONTROL;
    if (flags.testFlag(EventModifier::alt))
        mask |= XCB_MOD_MASK_1;
    if (flags.testFlag(EventModifier::super))
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Caps Lock, Num Lock (Mod2) and both: a grab must not depend on them.
constexpr uint16_t lockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

} // namespace

X11HotkeyService::X11HotkeyService(QObject *parent)
    : HotkeyService(parent)
    , m_connection(std::make_unique<WindowConnection>())
{
    // Waits for the connection attempt to end. Without a display there is no notifier, so
    // readEvents() is never called.
    if (!m_connection->isValid())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection->get()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11HotkeyService::readEvents);
}

X11HotkeyService::~X11HotkeyService()
{
    // Runs while m_connection still exists, as members are destroyed after this body. Refused
    // names hold no grab to release.
    for (auto it = m_shortcuts.begin(); it != m_shortcuts.end(); ++it) {
        if (isEnabled(it.key()) && !m_refused.contains(it.key()))
            grab(it.value(), false);
    }
}

bool X11HotkeyService::isConnected() const
{
    return m_connection->isValid();
}

HotkeyService::MissingKey X11HotkeyService::missingKey(const QString &name) const
{
    if (!isConnected() && m_shortcuts.contains(name) && isEnabled(name))
        return MissingKey::noService;
    return HotkeyService::missingKey(name);
}

bool X11HotkeyService::grab(const HotkeyShortcut &shortcut, bool grabbed)
{
    if (!isConnected())
        return false;
    auto *connection = m_connection->get();
    const auto keyCode = static_cast<xcb_keycode_t>(shortcut.keyCode);
    if (!grabbed) {
        // Each lock variant is a grab of its own on the server, so each is released by itself. The
        // flush is needed because xcb only buffers these requests and nothing here waits for an
        // answer.
        for (const auto lock : lockVariants)
            xcb_ungrab_key(connection, keyCode, m_connection->root(), modifierMask(shortcut.modifiers) | lock);
        xcb_flush(connection);
        return true;
    }
    // All requests go out before the first answer is awaited, so the four variants cost about one
    // round trip.
    xcb_void_cookie_t cookies[std::size(lockVariants)];
    for (std::size_t i = 0; i < std::size(lockVariants); ++i) {
        const auto modifiers = static_cast<uint16_t>(modifierMask(shortcut.modifiers) | lockVariants[i]);
        cookies[i] = xcb_grab_key_checked(
            connection, 0, m_connection->root(), modifiers, keyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool refused = false;
    // Goes on after a refusal, so that every cookie's answer is collected.
    for (const auto cookie : cookies) {
        // BadAccess: another client grabbed this key and these modifiers first.
        if (XcbReply<xcb_generic_error_t> error{xcb_request_check(connection, cookie)})
            refused = true;
    }
    // The server may refuse one variant and grant the others; releasing all of them keeps the
    // shortcut from working only under some lock states. The nested call takes the release branch,
    // so it goes no deeper.
    if (refused)
        grab(shortcut, false);
    return !refused;
}

void X11HotkeyService::grabFor(const QString &name, const HotkeyShortcut &shortcut)
{
    if (grab(shortcut, true))
        m_refused.remove(name);
    else
        m_refused.insert(name);
}

// Expects m_shortcuts to hold the new value already; `before` is the shortcut that was active
// until then, or none.
void X11HotkeyService::update(const QString &name, const std::optional<HotkeyShortcut> &before)
{
    const auto now = m_shortcuts.find(name);
    const std::optional<HotkeyShortcut> after = now == m_shortcuts.end() ? std::nullopt : std::optional(*now);
    const bool enabled = isEnabled(name);
    if (!after)
        m_refused.remove(name);
    // The old key is released before the new one is grabbed. With an unchanged shortcut neither
    // step runs, unless the last grab was refused: then setting it again is a retry.
    if (before && (!after || !enabled || *before != *after))
        grab(*before, false);
    if (after && enabled && (!before || *before != *after || m_refused.contains(name)))
        grabFor(name, *after);
}

void X11HotkeyService::setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut)
{
    const auto previous = m_shortcuts.find(name);
    // Copied before the insert below overwrites it. A disabled name counts as having none, since
    // its key was released when it was disabled.
    const auto before = isEnabled(name) && previous != m_shortcuts.end() ? std::optional(*previous) : std::nullopt;
    if (shortcut)
        m_shortcuts.insert(name, *shortcut);
    else
        m_shortcuts.remove(name);
    update(name, before);
}

void X11HotkeyService::setEnabled(const QString &name, bool enabled)
{
    // A repeated call must not grab or release again.
    if (isEnabled(name) == enabled)
        return;
    const auto current = m_shortcuts.find(name);
    const auto shortcut = current == m_shortcuts.end() ? std::nullopt : std::optional(*current);
    if (enabled)
        m_disabled.remove(name);
    else
        m_disabled.insert(name);
    if (shortcut && enabled)
        grabFor(name, *shortcut);
    else if (shortcut)
        grab(*shortcut, false);
}

bool X11HotkeyService::isEnabled(const QString &name) const
{
    return !m_disabled.contains(name);
}

void X11HotkeyService::readEvents()
{
    auto *connection = m_connection->get();
    // Takes all waiting events: xcb may read several from the socket at once, and the notifier
    // would not fire again for those already in its queue.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            continue;
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event.get());
        // Drops the lock bits that the grab variants let through: Ctrl with Num Lock arrives as
        // 0x14 and becomes 0x04, the mask of Ctrl alone.
        const auto held = static_cast<uint16_t>(press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2));
        for (auto it = m_shortcuts.begin(); it != m_shortcuts.end(); ++it) {
            if (isEnabled(it.key()) && it->keyCode == press->detail && modifierMask(it->modifiers) == held)
                emit keyDown(it.key());
        }
    }
}

} // namespace pastiva::x11
