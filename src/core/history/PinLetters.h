#pragma once

#include "core/models/HistoryItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pastiva {

class Defaults;
class KeyCodeMapper;

// The letters items are pinned to, and which of them are still free.
namespace PinLetters {

// b-y without a, q, v, w, z, and without the letters the "delete" and "pin"
// shortcuts' keys type on the current layout.
QSet<QString> supported(const Defaults &defaults, const KeyCodeMapper &mapper);
// The supported letters none of `items` holds yet, in no particular order.
QStringList available(const QList<HistoryItemPtr> &items, const QSet<QString> &supported);
// One of them at random, or empty when all are taken.
QString randomAvailable(const QList<HistoryItemPtr> &items, const QSet<QString> &supported);

} // namespace PinLetters

} // namespace pastiva
