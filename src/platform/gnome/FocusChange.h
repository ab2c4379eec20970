#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pastiva::gnome {

// The keyboard moved to another window, as the Shell saw it: when (the
// monotonic clock, in microseconds, which every process of the machine
// shares) and what the window says of its application. All empty, with pid
// 0, when no window has the keyboard.
struct FocusChange {
    qint64 moment = 0;
    QString applicationId; // the toolkit's (GTK's) application id
    QString sandboxedId; // a Flatpak or Snap application's id
    QString wmClass;
    QString wmClassInstance;
    quint32 pid = 0;

    bool hasWindow() const { return pid != 0 || !wmClass.isEmpty() || !applicationId.isEmpty(); }
    friend bool operator==(const FocusChange &, const FocusChange &) = default;
};

// The change that put the window the user worked in at `moment` in front:
// the last one at or before it, where the windows of `ownPid` (our own
// popup) stand for the one before them. None when no change that early is
// known. `changes` run oldest first.
std::optional<FocusChange> frontAt(const QList<FocusChange> &changes, qint64 moment, quint32 ownPid);

// Now, on the clock of FocusChange::moment.
qint64 monotonicMicroseconds();

} // namespace pastiva::gnome
