#pragma once

#include "platform/ClipboardKeeper.h"
#include "platform/Pasteboard.h"
#include "platform/SnapshotQueue.h"

#include <QThread>

#include <memory>

namespace pastiva::x11 {

class ClipboardWatcher;
class SelectionOwner;
class X11FrontApplication;

// The CLIPBOARD selection of the X server in $DISPLAY.
//
// Reading happens on a thread of its own, on its own connection, at the
// moment of each change, with a timeout for every answer of the owner: an
// owner that hangs never holds up the main thread, and each change arrives
// here as one finished snapshot, in order. Our own writes are served from a
// second thread, and queued as snapshots at once without reading them back.
// When write() or clear() returns, other programs see the change.
//
// When the program that made a copy quits, the copy is offered again by us if
// the history recorded it (see markRecorded()); that keeps the clipboard as it
// was and queues no new snapshot.
class X11Pasteboard final : public Pasteboard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(X11Pasteboard)

public:
    // `frontApplication` (may be null) stamps each snapshot; it is called from
    // the reading thread at each change.
    explicit X11Pasteboard(const FrontApplication *frontApplication, QObject *parent = nullptr);
    // The X server's own front application is followed by the reading
    // thread's events instead, so most copies need no round trip for it.
    explicit X11Pasteboard(const X11FrontApplication &frontApplication, QObject *parent = nullptr);
    ~X11Pasteboard() override;

    // False when the X server could not be reached; the clipboard then stays
    // empty, and writes are only queued.
    bool isConnected() const;

    qint64 changeCount() const override;
    std::optional<PasteboardSnapshot> takeSnapshot() override;
    void write(const QList<PasteboardItem> &items) override;
    bool writePrimary(const QList<PasteboardItem> &items) override;
    void clear() override;
    void markRecorded(qint64 changeCount) override;

signals:
    // A recorded copy was offered again after its owner left or asked to
    // have it saved.
    void copyKept();

private:
    X11Pasteboard(const FrontApplication *frontApplication, const X11FrontApplication *followed, QObject *parent);

    void onCopied(uint owner, const QList<PasteboardItem> &items, const std::optional<ApplicationInfo> &front);
    void onCleared();
    void onSaveRequested(quint64 request, uint owner);
    std::optional<ApplicationInfo> frontApplicationNow() const;
    template <typename Call> void toOwner(Call call, Qt::ConnectionType type = Qt::QueuedConnection);

    const FrontApplication *m_frontApplication;
    SnapshotQueue m_snapshots;
    ClipboardKeeper m_keeper;
    QThread m_ownerThread;
    SelectionOwner *m_owner;
    std::unique_ptr<ClipboardWatcher> m_watcher;
};

} // namespace pastiva::x11
