#pragma once

#include "platform/ClipboardKeeper.h"
#include "platform/Pasteboard.h"
#include "platform/SnapshotQueue.h"
#include "platform/TargetTranslation.h"
#include "platform/wayland/PipeReader.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

struct wl_callback;
struct wl_event_queue;
struct wl_proxy;

namespace pastiva::wayland {

class WaylandDisplay;

// The Wayland clipboard (the seat's selection), through the data-control
// protocol, which lets a program watch and set it without having focus.
//
// The selection's events are dispatched on a thread of its own (an event
// queue of its own on the display), which asks for every offered type of
// another program's copy the moment the copy is announced: an owner that is
// replaced a few milliseconds later has answered by then, whatever the main
// thread is busy with. Each type comes through a pipe, read on the reader's
// thread (with the reader's limits), and each copy arrives here as one
// finished snapshot, in order. Our own writes are a data source served from
// the stored bytes on the main thread, queued as snapshots at once and never
// read back. The primary selection is left alone.
//
// When the program that made a copy quits, the selection empties; the copy is
// then offered again by us if the history recorded it (see markRecorded()),
// which queues no new snapshot. An empty selection we caused ourselves is not
// a program quitting.
class WaylandPasteboard final : public Pasteboard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaylandPasteboard)

public:
    // `display` must offer data control (see isConnected()) and outlive us;
    // `frontApplication` (may be null) stamps each snapshot.
    WaylandPasteboard(WaylandDisplay &display, const FrontApplication *frontApplication, PipeReader::Limits limits = {},
        QObject *parent = nullptr);
    ~WaylandPasteboard() override;

    // False when the compositor offers no data control, or the connection
    // broke: the clipboard then stays empty, and writes are only queued.
    bool isConnected() const;

    qint64 changeCount() const override;
    std::optional<PasteboardSnapshot> takeSnapshot() override;
    void write(const QList<PasteboardItem> &items) override;
    void clear() override;
    void markRecorded(qint64 changeCount) override;

signals:
    // A recorded copy was offered again after its owner left.
    void copyKept();

private:
    struct Listeners;
    struct Offer {
        WaylandPasteboard *board;
        QList<QByteArray> types;
    };
    // A change of another program, in the order the compositor announced it.
    struct Change {
        enum class Kind { copy, ownerGone } kind;
        ClipboardKeeper::Window owner;
        std::optional<ApplicationInfo> frontApplication;
        QList<QByteArray> targets; // read, one pipe each
        std::optional<PipeReader::Answers> answers; // none while reading
        QList<QByteArray> offered; // every type the owner listed
    };

    // On the selection's thread.
    void watch();
    void onDataOffer(wl_proxy *offer);
    void onOfferType(wl_proxy *offer, const char *type);
    void onSelection(wl_proxy *offer);
    void onPrimarySelection(wl_proxy *offer);
    void onFinished();
    void read(wl_proxy *offer);
    void destroyOffer(wl_proxy *offer);
    // Hands a change to the main thread, in order.
    void announce(quint64 copy, Change change);
    void tellMainToDispatch();

    // On the main thread.
    void onSend(wl_proxy *source, const char *type, int fd);
    void onCancelled(wl_proxy *source);
    void onRead(quint64 copy, const PipeReader::Answers &answers);
    void settleChanges();
    void own(const QList<TargetOffer> &offers);
    void setSelection(wl_proxy *source);
    // Selection events from now until the compositor has handled what we sent
    // are our own (or copies our request replaces): none of them is read.
    void expectOwnSelection();
    void stopWatching();
    std::optional<ApplicationInfo> frontApplicationNow() const;

    WaylandDisplay &m_display;
    const FrontApplication *m_frontApplication;
    wl_event_queue *m_queue = nullptr;
    wl_proxy *m_queueDisplay = nullptr; // the display, its events on m_queue
    wl_proxy *m_device = nullptr;
    std::atomic_bool m_deviceFinished = false;
    PipeReader m_reader;
    ClipboardKeeper m_keeper;

    SnapshotQueue m_snapshots;
    std::deque<std::pair<quint64, Change>> m_changes;
    std::unordered_map<wl_proxy *, QList<TargetOffer>> m_sources;

    // The selection's thread, and what only it touches.
    std::thread m_watcher;
    int m_wake = -1;
    std::unordered_map<wl_proxy *, std::unique_ptr<Offer>> m_offers;
    wl_proxy *m_primarySelection = nullptr;
    // The copy of another program that the selection holds now; 0 for ours,
    // or none.
    ClipboardKeeper::Window m_foreignOwner = 0;
    ClipboardKeeper::Window m_lastOwner = 0;
    quint64 m_lastCopy = 0;

    // Shared by both threads.
    std::atomic<wl_proxy *> m_selection = nullptr;
    std::atomic_int m_ownRequestsInFlight = 0;
    std::atomic_bool m_mainDispatchPosted = false;
    // Held while the selection's thread dispatches, so an object the main
    // thread creates on its queue has its listener before its first event.
    std::mutex m_dispatching;
    std::unordered_set<wl_callback *> m_pendingSyncs;
};

} // namespace pastiva::wayland
