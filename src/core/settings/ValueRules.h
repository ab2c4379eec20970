#pragma once

#include "core/settings/Key.h"

#include <QSizeF>
#include <QStringList>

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

} // namespace pastiva::ValueRules
