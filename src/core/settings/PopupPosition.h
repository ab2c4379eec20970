/*
 * Pairs each popup placement with the text stored for it and the key of its display name; stored
 * text is matched exactly, so "statusItem" is read while "StatusItem" decodes to nothing.
 */
#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// Where the popup opens.
enum class PopupPosition {
    cursor,
    statusItem,
    window,
    center,
    lastPosition,
};

template <> struct EnumTraits<PopupPosition> {
    static constexpr const char *table = "AppearanceSettings";
    static constexpr std::array<EnumCase<PopupPosition>, 5> cases{{
        {PopupPosition::cursor, "cursor", "PopupAtCursor"},
        {PopupPosition::statusItem, "statusItem", "PopupAtMenuBarIcon"},
        {PopupPosition::window, "window", "PopupAtWindowCenter"},
        {PopupPosition::center, "center", "PopupAtScreenCenter"},
        {PopupPosition::lastPosition, "lastPosition", "PopupAtLastPosition"},
    }};
};

} // namespace pastiva
