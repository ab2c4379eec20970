#pragma once

#include "core/settings/Key.h"
#include "platform/HotkeyShortcut.h"

#include <QSizeF>
#include <QStringList>

#include <optional>

namespace pastiva::ValueRules {

// The largest width or height of the popup: four screens' worth of the widest
// screens sold (7680 pixels). More is a typo, and would put the window
// where no screen shows it.
inline constexpr int maximumExtent = 4 * 7680;

// Ranges of whole numbers; they carry their bounds for the controls.
ValueRule<int> atLeast(int minimum);
ValueRule<int> between(int minimum, int maximum);
// Intervals: a time of zero or less would poll or wait without pause.
ValueRule<double> positive();
// Both sides greater than zero and at most maximumExtent.
ValueRule<QSizeF> extent();
// Every pattern compiles. Checked on writes only: readers skip a stored
// pattern that does not compile and keep applying the others.
ValueRule<QStringList> regularExpressions();

// The named shortcut `storedName` ("popup", "pin", "delete"): a key held
// with Ctrl, Alt or Super, or a function key with or without them. Shift
// alone does not count: Shift+A is a capital A, and a chord without those
// three would be taken from typing (in every program for the global
// shortcut, in the popup's search field for the others). Between settings:
// no chord that another name has, or a press would do two things.
ValueRule<std::optional<HotkeyShortcut>> shortcut(const char *storedName);
// What the named shortcut does, in a word the settings window labels it with.
QString shortcutTitle(const QString &storedName);

} // namespace pastiva::ValueRules
