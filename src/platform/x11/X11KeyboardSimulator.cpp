#include "platform/x11/X11KeyboardSimulator.h"

#include "platform/x11/KeyboardMapping.h"
#include "platform/x11/WindowConnection.h"

#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xtest.h>

#include <algorithm>
#include <array>

namespace pastiva::x11 {

namespace {

struct ModifierKey {
    EventModifier modifier;
    xcb_keysym_t left;
    xcb_keysym_t right;
    xcb_keysym_t alternative; // the same modifier under another keysym, e.g. Alt's second level
};

// Pressed in this order and released in the reverse one.
constexpr std::array modifierKeys{
    ModifierKey{EventModifier::ctrl, 0xffe3 /* Control_L */, 0xffe4 /* Control_R */, 0},
    ModifierKey{EventModifier::alt, 0xffe9 /* Alt_L */, 0xffea /* Alt_R */, 0xffe7 /* Meta_L */},
    ModifierKey{EventModifier::super, 0xffeb /* Super_L */, 0xffec /* Super_R */, 0},
    ModifierKey{EventModifier::shift, 0xffe1 /* Shift_L */, 0xffe2 /* Shift_R */, 0},
};

EventModifierFlags modifierOf(xcb_keysym_t keysym)
{
    for (const auto &key : modifierKeys) {
        if (keysym == key.left || keysym == key.right || (key.alternative != 0 && keysym == key.alternative))
            return key.modifier;
    }
    return {};
}

constexpr auto pollInterval = 5; // ms: well under a key press, far over a round trip

} // namespace

X11KeyboardSimulator::X11KeyboardSimulator()
    : m_connection(std::make_unique<WindowConnection>())
{
}

X11KeyboardSimulator::~X11KeyboardSimulator() = default;

bool X11KeyboardSimulator::isUsable() const
{
    if (!m_connection->isValid())
        return false;
    // xcb keeps the answer for the connection's life.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection->get(), &xcb_test_id);
    return extension != nullptr && extension->present != 0;
}

void X11KeyboardSimulator::post(unsigned int keyCode, EventModifierFlags modifiers)
{
    if (!isUsable())
        return;
    xcb_connection_t *connection = m_connection->get();
    const KeyboardMapping mapping(connection); // the layout may have changed since the last paste
    QList<xcb_keycode_t> pressed;
    for (const auto &key : modifierKeys) {
        if (!modifiers.testFlag(key.modifier))
            continue;
        if (const auto code = mapping.keyCode(key.left)) {
            xcb_test_fake_input(connection, XCB_KEY_PRESS, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            pressed.prepend(*code);
        }
    }
    const auto key = uint8_t(keyCode);
    xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (const auto code : pressed)
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Handled by the server when this returns, so what the caller does next
    // (such as changing the clipboard again) comes after the keystroke.
    m_connection->sync();
}

EventModifierFlags X11KeyboardSimulator::heldModifiers() const
{
    if (!m_connection->isValid())
        return {};
    xcb_connection_t *connection = m_connection->get();
    const auto cookie = xcb_query_keymap(connection);
    const XcbReply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(connection, cookie, nullptr));
    if (!keymap)
        return {};
    const KeyboardMapping mapping(connection);
    EventModifierFlags held;
    for (int code = 0; code < 256; ++code) {
        if ((keymap->keys[code / 8] & (1 << (code % 8))) == 0)
            continue;
        for (const auto keysym : mapping.keySyms(xcb_keycode_t(code)))
            held |= modifierOf(keysym);
    }
    return held;
}

bool X11KeyboardSimulator::waitUntilReleased(EventModifierFlags modifiers, std::chrono::milliseconds timeout)
{
    const EventModifierFlags wanted = comparableModifiers(modifiers);
    const QDeadlineTimer deadline(timeout);
    // The core protocol reports no release of a key we did not grab, so we look.
    for (;;) {
        if (!(heldModifiers() & wanted))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(std::min<qint64>(pollInterval, deadline.remainingTime()));
    }
}

} // namespace pastiva::x11
