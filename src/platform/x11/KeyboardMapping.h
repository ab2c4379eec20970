#pragma once

#include <QList>

#include <xcb/xcb.h>

#include <optional>

namespace pastiva::x11 {

// The server's core key map: which keysyms each key code produces. Read once
// at construction; make a new one to follow a changed layout.
class KeyboardMapping final {
public:
    explicit KeyboardMapping(xcb_connection_t *connection);

    // The first key code with `keysym` on its base level, else on any level.
    std::optional<xcb_keycode_t> keyCode(xcb_keysym_t keysym) const;

    // The keysyms of `keyCode`, level by level.
    QList<xcb_keysym_t> keySyms(xcb_keycode_t keyCode) const;

private:
    xcb_keycode_t m_first = 0;
    int m_perKeyCode = 0;
    QList<xcb_keysym_t> m_keySyms;
};

} // namespace pastiva::x11
