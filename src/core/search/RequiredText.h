#pragma once

#include <QString>
#include <QStringView>

namespace pastiva::RequiredText {

// The longest text that every match of a regular expression in ICU's syntax
// holds, case and all: a text without it has no match, however the engine
// would fare with it, so a search need not run the engine there. Read from the
// pattern's outer level only (plain characters in a row, with no alternative
// beside them); empty when the pattern holds none or anything this reading
// does not follow, such as flags, quoting or escapes of code points.
QString of(QStringView pattern);

} // namespace pastiva::RequiredText
