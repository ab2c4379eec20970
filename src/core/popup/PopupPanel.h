#pragma once

#include "core/settings/PopupPosition.h"

namespace pastiva {

// The popup's window, as the controller drives it. The ui layer implements it.
class PopupPanel {
public:
    virtual ~PopupPanel() = default;

    virtual bool isPresented() const = 0;
    // Shows the panel with its content `height` (at most the stored window
    // height) at `position`, and gives it the keyboard.
    virtual void open(double height, PopupPosition position) = 0;
    virtual void close() = 0;
    // Animates to `height`, keeping the top edge in place.
    virtual void verticallyResize(double height) = 0;
};

} // namespace pastiva
