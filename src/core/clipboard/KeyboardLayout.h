#pragma once

#include <QString>

namespace pastiva {

class KeyCodeMapper;

// The keyboard layout in use, as far as the paste keystroke cares.
struct KeyboardLayout {
    QString localizedName;
    // Ctrl shortcuts on this layout are read by their QWERTY position: layouts
    // whose name says so, and every non-Latin layout (a Russian user's Ctrl+V
    // is the key labelled V on a US keyboard, as in other desktop applications).
    bool ctrlSwitchesToQWERTY = false;

    static KeyboardLayout current(const KeyCodeMapper &mapper);
};

} // namespace pastiva
