/*
 * Ties each place the popup can open at to the text it is stored as and the English name it is
 * shown by, for the templates of SettingsEnum.h to look up.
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
    static constexpr const char *context = "PopupPosition";
    // The size is written out by hand: a new enumerator needs a larger count and a row of its own,
    // since enumCase answers a value without one with the first row.
    static constexpr std::array<EnumCase<PopupPosition>, 5> cases{{
        {PopupPosition::cursor, "cursor", QT_TRANSLATE_NOOP("PopupPosition", "Cursor")},
        {PopupPosition::statusItem, "statusItem", QT_TRANSLATE_NOOP("PopupPosition", "Tray icon")},
        {PopupPosition::window, "window", QT_TRANSLATE_NOOP("PopupPosition", "Window center")},
        {PopupPosition::center, "center", QT_TRANSLATE_NOOP("PopupPosition", "Screen center")},
        {PopupPosition::lastPosition, "lastPosition", QT_TRANSLATE_NOOP("PopupPosition", "Last position")},
    }};
};

} // namespace pastiva
