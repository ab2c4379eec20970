#pragma once

#include "core/presentation/KeyShortcut.h"

#include <QString>

namespace pastiva {

class HistoryItemDecorator;

// What a screen reader says of a row, since the row itself is painted: what
// the row shows (a thumbnail says "Image", a colour code its colour), the
// shortcut shown beside it, whether it is pinned, and where it is ("3 of 25").
namespace RowAccessibleText {

QString ofItem(const HistoryItemDecorator &decorator, int position, int count);
QString ofAction(const QString &label, const KeyShortcuts &shortcuts, int position, int count);
// The shortcut shown while no modifier is held, as the desktop spells it
// ("Ctrl+3"); empty when there is none.
QString shortcut(const KeyShortcuts &shortcuts);

} // namespace RowAccessibleText

} // namespace pastiva
