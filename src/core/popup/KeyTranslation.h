#pragma once

#include "core/popup/KeyEvent.h"

#include <Qt>

class QKeyEvent;

namespace pastiva {

class KeyCodeMapper;

// Where key events enter the model from Qt. Qt on X11 names Ctrl Control
// and Super Meta; the model calls them ctrl and super.
EventModifierFlags eventModifierFlags(Qt::KeyboardModifiers modifiers);

// A key press from its parts: Qt's key, the native scan code (the X11 keycode
// under xcb) and the modifiers. The key is the mapper's for the keycode, so
// that Shift+Tab is Tab and Ctrl+letter is the letter; Qt's key stands in for
// keycodes the mapper does not know.
KeyEvent keyEvent(int qtKey, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers, const KeyCodeMapper &mapper);
KeyEvent keyEvent(const QKeyEvent &event, const KeyCodeMapper &mapper);

} // namespace pastiva
