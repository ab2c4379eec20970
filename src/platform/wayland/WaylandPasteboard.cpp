#include "platform/wayland/WaylandPasteboard.h"

#include "platform/CaptureTrace.h"
#include "platform/ShortTurns.h"
#include "platform/wayland/PipeWriter.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/WaylandLog.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <csignal>

// The device, source and offer objects may speak the standard data-control
// protocol or the wlroots one. Both have the same messages with the same
// opcodes and signatures, so the wlroots protocol's functions drive either;
// only the two requests that create objects name the interface to create
// (see WaylandDisplay::dataControlInterfaces()).

namespace pastiva::wayland {

namespace {

zwlr_data_control_device_v1 *asDevice(wl_proxy *proxy)
{
    return reinterpret_cast<zwlr_data_control_device_v1 *>(proxy);
}

zwlr_data_control_source_v1 *asSource(wl_proxy *proxy)
{
    return reinterpret_cast<zwlr_data_control_source_v1 *>(proxy);
}

zwlr_data_control_offer_v1 *asOffer(wl_proxy *proxy)
{
    return reinterpret_cast<zwlr_data_control_offer_v1 *>(proxy);
}

wl_proxy *proxy(void *object)
{
    return static_cast<wl_proxy *>(object);
}

} // namespace

struct WaylandPasteboard::Listeners {
    static WaylandPasteboard *board(void *data) { return static_cast<WaylandPasteboard *>(data); }

    static void dataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
    {
        board(data)->onDataOffer(proxy(offer));
    }
    static void selection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
    {
        board(data)->onSelection(proxy(offer));
    }
    static void finished(void *data, zwlr_data_control_device_v1 *) { board(data)->onFinished(); }
    static void primarySelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
    {
        board(data)->onPrimarySelection(proxy(offer));
    }
    static void offerType(void *data, zwlr_data_control_offer_v1 *offer, const char *type)
    {
        static_cast<Offer *>(data)->board->onOfferType(proxy(offer), type);
    }
    static void send(void *data, zwlr_data_control_source_v1 *source, const char *type, int32_t fd)
    {
        board(data)->onSend(proxy(source), type, fd);
    }
    static void cancelled(void *data, zwlr_data_control_source_v1 *source) { board(data)->onCancelled(proxy(source)); }
    static void ownSelectionHandled(void *data, wl_callback *callback, uint32_t)
    {
        auto *pasteboard = board(data);
        pasteboard->m_pendingSyncs.erase(callback);
        wl_callback_destroy(callback);
        --pasteboard->m_ownRequestsInFlight;
    }

    static constexpr zwlr_data_control_device_v1_listener device{dataOffer, selection, finished, primarySelection};
    static constexpr zwlr_data_control_offer_v1_listener offer{offerType};
    static constexpr zwlr_data_control_source_v1_listener source{send, cancelled};
    static constexpr wl_callback_listener ownSelection{ownSelectionHandled};
};

WaylandPasteboard::WaylandPasteboard(
    WaylandDisplay &display, const FrontApplication *frontApplication, PipeReader::Limits limits, QObject *parent)
    : Pasteboard(parent)
    , m_display(display)
    , m_frontApplication(frontApplication)
    , m_reader(limits)
    , m_keeper(ClipboardKeeper::Actions{
          [this](const QList<PasteboardItem> &items, ClipboardKeeper::Window, ClipboardKeeper::Timestamp) {
              // Only into an empty clipboard: a program that copied since wins.
              if (m_selection.load() || m_ownRequestsInFlight > 0)
                  return;
              own(TargetTranslation::offersFor(items));
              emit copyKept();
          },
          // Wayland has no clipboard manager to ask for saving.
          [](std::uint64_t, bool) {},
      })
{
    // A program that closes its end of a pipe while we write our copy into it
    // must not end us.
    std::signal(SIGPIPE, SIG_IGN);
    connect(&m_reader, &PipeReader::finished, this, &WaylandPasteboard::onRead);
    wl_proxy *manager = m_display.dataControlManager();
    if (!manager || !m_display.seat()) {
        qCWarning(waylandLog) << "The Wayland compositor offers no data control; the clipboard is not watched";
        return;
    }
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        qCWarning(waylandLog) << "Cannot start watching the Wayland clipboard; it is not watched";
        return;
    }
    // The device, and the offers it announces, live on the queue of the
    // selection's thread.
    m_queue = wl_display_create_queue(m_display.display());
    m_queueDisplay = static_cast<wl_proxy *>(wl_proxy_create_wrapper(m_display.display()));
    wl_proxy_set_queue(m_queueDisplay, m_queue);
    auto *queueManager = static_cast<wl_proxy *>(wl_proxy_create_wrapper(manager));
    wl_proxy_set_queue(queueManager, m_queue);
    m_device = wl_proxy_marshal_flags(queueManager, ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE,
        m_display.dataControlInterfaces().device, wl_proxy_get_version(manager), 0, nullptr, m_display.seat());
    wl_proxy_wrapper_destroy(queueManager);
    zwlr_data_control_device_v1_add_listener(asDevice(m_device), &Listeners::device, this);
    // The selection at start arrives as the first event; it is not a copy.
    expectOwnSelection();
    m_watcher = std::thread([this] { watch(); });
}

WaylandPasteboard::~WaylandPasteboard()
{
    stopWatching();
    for (auto &[source, offers] : m_sources)
        zwlr_data_control_source_v1_destroy(asSource(source));
    for (auto &[offer, types] : m_offers)
        zwlr_data_control_offer_v1_destroy(asOffer(offer));
    for (wl_callback *callback : m_pendingSyncs)
        wl_callback_destroy(callback);
    if (m_device)
        zwlr_data_control_device_v1_destroy(asDevice(m_device));
    if (m_queueDisplay)
        wl_proxy_wrapper_destroy(m_queueDisplay);
    if (m_queue)
        wl_event_queue_destroy(m_queue);
    m_display.flush();
    if (m_wake >= 0)
        ::close(m_wake);
}

bool WaylandPasteboard::isConnected() const
{
    return m_device && !m_deviceFinished && !m_display.isBroken();
}

void WaylandPasteboard::stopWatching()
{
    if (!m_watcher.joinable())
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
    m_watcher.join();
}

// The selection's thread: reads the display's events (every queue's) and
// dispatches those of its own queue at once; the main thread is told to
// dispatch its own.
void WaylandPasteboard::watch()
{
    askForShortTurns();
    wl_display *display = m_display.display();
    const auto dispatch = [&] {
        const std::lock_guard lock(m_dispatching);
        return wl_display_dispatch_queue_pending(display, m_queue) >= 0;
    };
    for (;;) {
        bool working = true;
        while (working && wl_display_prepare_read_queue(display, m_queue) != 0)
            working = dispatch();
        if (!working)
            break;
        wl_display_flush(display);
        pollfd polled[2]{{wl_display_get_fd(display), POLLIN, 0}, {m_wake, POLLIN, 0}};
        const int ready = ::poll(polled, 2, -1);
        if (ready <= 0 || (polled[0].revents & POLLIN) == 0 || (polled[1].revents & POLLIN) != 0) {
            wl_display_cancel_read(display);
            if ((polled[1].revents & POLLIN) != 0)
                return; // stopped
            if (ready < 0 && errno == EINTR)
                continue;
            break; // the connection broke
        }
        if (wl_display_read_events(display) < 0)
            break;
        // Events for the main thread may have come in with ours.
        tellMainToDispatch();
        if (!dispatch())
            break;
    }
    // The main thread sees that the connection broke.
    tellMainToDispatch();
}

void WaylandPasteboard::tellMainToDispatch()
{
    if (m_mainDispatchPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_mainDispatchPosted = false;
            m_display.dispatchPending();
        },
        Qt::QueuedConnection);
}

qint64 WaylandPasteboard::changeCount() const
{
    return m_snapshots.changeCount();
}

std::optional<PasteboardSnapshot> WaylandPasteboard::takeSnapshot()
{
    auto snapshot = m_snapshots.take();
    if (!snapshot)
        return std::nullopt;
    // The history marks what it records while it handles the snapshot; by the
    // next turn of the event loop its decision is made.
    QMetaObject::invokeMethod(
        this, [this, count = snapshot->changeCount] { m_keeper.notRecorded(count); }, Qt::QueuedConnection);
    return snapshot;
}

void WaylandPasteboard::write(const QList<PasteboardItem> &items)
{
    own(TargetTranslation::offersFor(items));
    m_keeper.replaced();
    m_snapshots.push(items, frontApplicationNow());
    emit changed();
}

void WaylandPasteboard::clear()
{
    setSelection(nullptr);
    m_keeper.replaced();
    m_snapshots.push({}, frontApplicationNow());
    emit changed();
}

void WaylandPasteboard::markRecorded(qint64 changeCount)
{
    m_keeper.recorded(changeCount);
}

void WaylandPasteboard::expectOwnSelection()
{
    ++m_ownRequestsInFlight;
    // Created and listened to before the selection's thread can dispatch its
    // answer.
    const std::lock_guard lock(m_dispatching);
    auto *callback = wl_display_sync(reinterpret_cast<wl_display *>(m_queueDisplay));
    wl_callback_add_listener(callback, &Listeners::ownSelection, this);
    m_pendingSyncs.insert(callback);
    m_display.flush();
}

void WaylandPasteboard::onDataOffer(wl_proxy *offer)
{
    auto &entry = m_offers[offer];
    entry = std::make_unique<Offer>(Offer{this, {}});
    zwlr_data_control_offer_v1_add_listener(asOffer(offer), &Listeners::offer, entry.get());
}

void WaylandPasteboard::onOfferType(wl_proxy *offer, const char *type)
{
    // An owner may announce any number of types; what a copy could never keep
    // is not held either (the translation drops some, hence the margin), but
    // for the types kept before any other, wherever they come.
    const auto found = m_offers.find(offer);
    if (found == m_offers.end())
        return;
    const QByteArray name(type);
    if (found->second->types.size() < 4 * PasteboardCapture::maximumTypes
        || TargetTranslation::preferredTargets().contains(name.startsWith("text/plain;") ? name.toLower() : name))
        found->second->types << name;
}

void WaylandPasteboard::onSelection(wl_proxy *offer)
{
    if (m_selection != offer)
        destroyOffer(m_selection.exchange(offer));
    if (m_ownRequestsInFlight > 0) {
        m_foreignOwner = 0;
        return;
    }
    if (!offer) {
        // The owner quit (or another program emptied the clipboard).
        if (m_foreignOwner != 0) {
            announce(++m_lastCopy, Change{Change::Kind::ownerGone, m_foreignOwner, {}, {}, PipeReader::Answers{}, {}});
            m_foreignOwner = 0;
        }
        return;
    }
    read(offer);
}

void WaylandPasteboard::onPrimarySelection(wl_proxy *offer)
{
    if (m_primarySelection != offer)
        destroyOffer(std::exchange(m_primarySelection, offer));
}

void WaylandPasteboard::onFinished()
{
    qCWarning(waylandLog) << "The Wayland compositor ended our clipboard access; clipboard changes go unseen";
    // The main thread may be sending a request through the device; it lets
    // go of it.
    m_deviceFinished = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_device)
                zwlr_data_control_device_v1_destroy(asDevice(m_device));
            m_device = nullptr;
        },
        Qt::QueuedConnection);
}

void WaylandPasteboard::read(wl_proxy *offer)
{
    const auto found = m_offers.find(offer);
    const QList<QByteArray> offered = found != m_offers.end() ? found->second->types : QList<QByteArray>{};
    const quint64 copy = ++m_lastCopy;
    traceCapture("change seen", qint64(copy));
    Change change{Change::Kind::copy, ++m_lastOwner, frontApplicationNow(), {}, std::nullopt, offered};
    m_foreignOwner = change.owner;
    QList<int> readEnds;
    QList<int> writeEnds;
    auto requests = TargetTranslation::requestsFor(offered);
    if (requests.size() > PasteboardCapture::maximumTypes) {
        qCWarning(waylandLog).nospace() << "Left out " << requests.size() - PasteboardCapture::maximumTypes
                                        << " types of a clipboard change beyond the " << PasteboardCapture::maximumTypes
                                        << " kept";
        requests = TargetTranslation::preferred(requests, PasteboardCapture::maximumTypes);
    }
    // A Wayland program cannot refuse a type it offered: the first candidate
    // of each request is the one read.
    for (const auto &request : requests) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            continue;
        zwlr_data_control_offer_v1_receive(asOffer(offer), request.candidates.front().constData(), ends[1]);
        change.targets << request.candidates.front();
        readEnds << ends[0];
        writeEnds << ends[1];
    }
    wl_display_flush(m_display.display());
    traceCapture("data requested", qint64(copy));
    // The compositor has its own copy of each write end now; the owner's
    // closing it ends our read.
    for (const int fd : writeEnds)
        ::close(fd);
    if (readEnds.isEmpty())
        change.answers = PipeReader::Answers{};
    // The change reaches the main thread before its answers can.
    announce(copy, std::move(change));
    if (!readEnds.isEmpty())
        m_reader.read(copy, readEnds);
}

void WaylandPasteboard::announce(quint64 copy, Change change)
{
    QMetaObject::invokeMethod(
        this,
        [this, copy, change] {
            m_changes.emplace_back(copy, change);
            settleChanges();
        },
        Qt::QueuedConnection);
}

void WaylandPasteboard::onRead(quint64 copy, const PipeReader::Answers &answers)
{
    traceCapture("read", qint64(copy));
    for (auto &[id, change] : m_changes) {
        if (id == copy) {
            change.answers = answers;
            break;
        }
    }
    settleChanges();
}

void WaylandPasteboard::settleChanges()
{
    while (!m_changes.empty() && m_changes.front().second.answers) {
        const Change change = std::move(m_changes.front().second);
        m_changes.pop_front();
        if (change.kind == Change::Kind::ownerGone) {
            m_keeper.ownerGone(change.owner, 0);
            continue;
        }
        QList<TargetAnswer> answers;
        int late = 0;
        for (qsizetype i = 0; i < change.targets.size(); ++i) {
            const auto &data = change.answers->value(i);
            if (data)
                answers << TargetAnswer{change.targets.at(i), change.targets.at(i), data};
            else
                ++late;
        }
        // Counts only: type names can say what a copy holds.
        if (late > 0)
            qCWarning(waylandLog).nospace()
                << "Left out " << late << " types of a clipboard change that did not arrive in time";
        TargetTranslation::keepConcealment(change.offered, answers);
        if (answers.isEmpty()) {
            m_keeper.unreadable(change.owner);
            continue;
        }
        const auto items = TargetTranslation::itemsFrom(answers);
        const qint64 count = m_snapshots.push(items, change.frontApplication);
        traceCapture("queued", count);
        // The keeper learns of the copy before anyone can mark it recorded.
        m_keeper.copied(count, change.owner, items);
        emit changed();
    }
}

void WaylandPasteboard::own(const QList<TargetOffer> &offers)
{
    if (!m_device || m_deviceFinished)
        return;
    wl_proxy *manager = m_display.dataControlManager();
    wl_proxy *source = wl_proxy_marshal_flags(manager, ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE,
        m_display.dataControlInterfaces().source, wl_proxy_get_version(manager), 0, nullptr);
    zwlr_data_control_source_v1_add_listener(asSource(source), &Listeners::source, this);
    for (const auto &offer : offers)
        zwlr_data_control_source_v1_offer(asSource(source), offer.target.constData());
    m_sources[source] = offers;
    setSelection(source);
}

void WaylandPasteboard::setSelection(wl_proxy *source)
{
    if (!m_device || m_deviceFinished)
        return;
    // Counted before the request goes out: the selection's thread must not
    // read its echo.
    ++m_ownRequestsInFlight;
    zwlr_data_control_device_v1_set_selection(asDevice(m_device), asSource(source));
    expectOwnSelection();
    --m_ownRequestsInFlight;
}

void WaylandPasteboard::onSend(wl_proxy *source, const char *type, int fd)
{
    const auto found = m_sources.find(source);
    if (found != m_sources.end()) {
        for (const auto &offer : found->second) {
            if (offer.target == type) {
                PipeWriter::start(fd, offer.data, this);
                return;
            }
        }
    }
    ::close(fd);
}

void WaylandPasteboard::onCancelled(wl_proxy *source)
{
    // Another program took the clipboard; its selection event comes next.
    m_sources.erase(source);
    zwlr_data_control_source_v1_destroy(asSource(source));
}

void WaylandPasteboard::destroyOffer(wl_proxy *offer)
{
    if (!offer)
        return;
    m_offers.erase(offer);
    zwlr_data_control_offer_v1_destroy(asOffer(offer));
}

std::optional<ApplicationInfo> WaylandPasteboard::frontApplicationNow() const
{
    return m_frontApplication ? m_frontApplication->current() : std::nullopt;
}

} // namespace pastiva::wayland
