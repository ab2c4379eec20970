/*
 * Fetches the whole table in one round trip into a flat list, m_perKeyCode entries for each key
 * code from m_first up, which both lookups then index without the server.
 */
#include "platform/x11/KeyboardMapping.h"

#include "platform/x11/WindowConnection.h"

#include <cstring>

namespace pastiva::x11 {

KeyboardMapping::KeyboardMapping(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    m_first = setup->min_keycode;
    // Both ends count: key codes 8 to 255 make 248.
    const auto count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    const auto cookie = xcb_get_keyboard_mapping(connection, m_first, count);
    const XcbReply<xcb_get_keyboard_mapping_reply_t> reply(xcb_get_keyboard_mapping_reply(connection, cookie, nullptr));
    // Without a reply m_perKeyCode stays 0, so both lookups find nothing.
    if (!reply)
        return;
    m_perKeyCode = reply->keysyms_per_keycode;
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    m_keySyms.resize(length);
    std::memcpy(m_keySyms.data(), xcb_get_keyboard_mapping_keysyms(reply.get()), size_t(length) * sizeof(xcb_keysym_t));
}

QList<xcb_keysym_t> KeyboardMapping::keySyms(xcb_keycode_t keyCode) const
{
    const qsizetype start = qsizetype(keyCode - m_first) * m_perKeyCode;
    // A code below m_first would give a negative start.
    if (keyCode < m_first || m_perKeyCode == 0 || start + m_perKeyCode > m_keySyms.size())
        return {};
    return m_keySyms.mid(start, m_perKeyCode);
}

std::optional<xcb_keycode_t> KeyboardMapping::keyCode(xcb_keysym_t keysym) const
{
    // With m_perKeyCode 0 this never runs, so the inner step and the division are never by zero.
    for (int level = 0; level < m_perKeyCode; ++level) {
        for (qsizetype i = level; i < m_keySyms.size(); i += m_perKeyCode) {
            // With m_first 8 and 7 per code, index 15 gives 8 + 15 / 7 = 10.
            if (m_keySyms[i] == keysym)
                return xcb_keycode_t(m_first + i / m_perKeyCode);
        }
    }
    return std::nullopt;
}

} // namespace pastiva::x11
