#pragma once

#include "platform/ClipboardKeeper.h"
#include "platform/Pasteboard.h"
#include "platform/SnapshotQueue.h"
#include "platform/TargetTranslation.h"
#include "platform/wayland/PipeReader.h"

#include <deque>
#include <memory>
#include <unordered_map>

struct wl_proxy;

namespace pastiva::wayland {

class WaylandDisplay;

// The Wayland clipboard (the seat's selection), through the data-control
// protocol, which lets a program watch and set it without having focus.
//
// Every selection event of another program is read at once, each offered type
// through a pipe on the reader's thread (with the reader's limits), and
// arrives as one finished snapshot, in order. Our own writes are a data
// source served from the stored bytes on the main thread, queued as
// snapshots at once and never read back. The primary selection is left alone.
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
    };

    void onDataOffer(wl_proxy *offer);
    void onOfferType(wl_proxy *offer, const char *type);
    void onSelection(wl_proxy *offer);
    void onPrimarySelection(wl_proxy *offer);
    void onFinished();
    void onSend(wl_proxy *source, const char *type, int fd);
    void onCancelled(wl_proxy *source);
    void onRead(quint64 copy, const PipeReader::Answers &answers);

    void read(wl_proxy *offer);
    void settleChanges();
    void own(const QList<TargetOffer> &offers);
    void setSelection(wl_proxy *source);
    void destroyOffer(wl_proxy *offer);
    std::optional<ApplicationInfo> frontApplicationNow() const;

    WaylandDisplay &m_display;
    const FrontApplication *m_frontApplication;
    wl_proxy *m_device = nullptr;
    PipeReader m_reader;
    ClipboardKeeper m_keeper;

    SnapshotQueue m_snapshots;

    std::unordered_map<wl_proxy *, std::unique_ptr<Offer>> m_offers;
    wl_proxy *m_selection = nullptr;
    wl_proxy *m_primarySelection = nullptr;
    // Selection events that arrive while one of our own requests to set the
    // selection is on its way are either its echo or a copy it replaces.
    int m_ownRequestsInFlight = 0;
    // The copy of another program that the selection holds now; 0 for ours,
    // or none.
    ClipboardKeeper::Window m_foreignOwner = 0;
    ClipboardKeeper::Window m_lastOwner = 0;
    quint64 m_lastCopy = 0;
    std::deque<std::pair<quint64, Change>> m_changes;
    std::unordered_map<wl_proxy *, QList<TargetOffer>> m_sources;
};

} // namespace pastiva::wayland
