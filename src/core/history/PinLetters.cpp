#include "core/history/PinLetters.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/KeyCodeMapper.h"

#include <QRandomGenerator>

namespace pastiva::PinLetters {

using namespace Qt::StringLiterals;

QSet<QString> supported(const Defaults &defaults, const KeyCodeMapper &mapper)
{
    QSet<QString> pins;
    for (const auto letter : u"bcdefghijklmnoprstuxy"_s)
        pins.insert(QString(letter));
    // A pin must not collide with the keys that pin and delete in the popup.
    for (const auto *shortcut : {&Keys::deleteShortcut, &Keys::pinShortcut}) {
        const auto stored = defaults.value(*shortcut);
        if (stored && mapper.key(stored->keyCode))
            pins.remove(mapper.character(stored->keyCode));
    }
    return pins;
}

QStringList available(const QList<HistoryItemPtr> &items, const QSet<QString> &supported)
{
    auto free = supported;
    for (const auto &item : items) {
        if (const auto &pin = item->pin())
            free.remove(*pin);
    }
    return QStringList(free.begin(), free.end());
}

QString randomAvailable(const QList<HistoryItemPtr> &items, const QSet<QString> &supported)
{
    const auto free = available(items, supported);
    if (free.isEmpty())
        return {};
    return free.at(QRandomGenerator::global()->bounded(free.size()));
}

} // namespace pastiva::PinLetters
