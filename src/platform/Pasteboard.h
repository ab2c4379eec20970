#pragma once

#include "platform/FrontApplication.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace pastiva {

// One type of a pasteboard item, with its data; no data when the owner could
// not produce it.
struct PasteboardEntry {
    QString type;
    std::optional<QByteArray> data;

    friend bool operator==(const PasteboardEntry &, const PasteboardEntry &) = default;
};

// Types are identifiers as the history stores them ("public.utf8-plain-text",
// "public.file-url", ...), in the order offered.
struct PasteboardItem {
    QList<PasteboardEntry> entries;

    QStringList types() const;
    const PasteboardEntry *entry(const QString &type) const;

    friend bool operator==(const PasteboardItem &, const PasteboardItem &) = default;
};

// Everything one clipboard change offered, read whole at the time of the change.
struct PasteboardSnapshot {
    qint64 changeCount = 0;
    QList<PasteboardItem> items;
    std::optional<ApplicationInfo> frontApplication; // at the time of the change

    QStringList types() const; // of every item, each once
};

// What every backend keeps of another program's copy, whatever the protocol:
// - at most maximumTypes types, those the history prefers
//   (TargetTranslation::preferred: never the text); an owner may offer
//   thousands, and each costs a round trip and a row. The rest are left out,
//   and that is said once per copy;
// - a type the owner does not deliver in time (applications render some
//   formats on request, slowly) or delivers as something else is left out,
//   and the copy is kept with the types that did arrive; a copy of which no
//   type arrived is no snapshot;
// - a newer change ends the reading of an older copy at once: a slow owner
//   may lose its own copy, never the next program's.
namespace PasteboardCapture {
constexpr qsizetype maximumTypes = 64;
}

// The system clipboard as a queue of finished snapshots: every change becomes
// one snapshot, so changes between two polls are all seen, in order.
// Main thread only.
class Pasteboard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The newest change's sequence number (0 before any change).
    virtual qint64 changeCount() const = 0;
    // The oldest snapshot not yet taken, if any.
    virtual std::optional<PasteboardSnapshot> takeSnapshot() = 0;

    // Replaces the clipboard's contents with `items` as our own write. The write
    // is queued as the next snapshot at once, so a poll right after it sees it.
    // When the clipboard could not be taken nothing is queued, and
    // writeError() says why.
    virtual void write(const QList<PasteboardItem> &items) = 0;
    // Why the last write() did not take the clipboard; empty when it did.
    QString writeError() const { return m_writeError; }
    // Puts `items` on the primary selection as well, for the programs that
    // paste only that (xterm). Not a change of the clipboard: nothing is
    // queued. Answers whether the selection took them; a backend without a
    // primary selection answers no.
    virtual bool writePrimary(const QList<PasteboardItem> &items)
    {
        (void)items;
        return false;
    }
    // Empties the clipboard (a change that is queued like a write).
    virtual void clear() = 0;

    // Tells the backend that the snapshot `changeCount` was recorded in the
    // history. Only a recorded copy is kept alive when the program that made
    // it quits; anything else (a password that was ignored) dies with it.
    // Call it while handling the snapshot, before returning to the event
    // loop: a snapshot taken and not marked by then counts as not recorded.
    virtual void markRecorded(qint64 changeCount) = 0;

signals:
    // A snapshot was queued.
    void changed();

protected:
    void setWriteError(QString error) { m_writeError = std::move(error); }

private:
    QString m_writeError;
};

} // namespace pastiva
