#include "platform/x11/SelectionOwner.h"

#include "platform/x11/ClipboardLog.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/XcbEventStream.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace pastiva::x11 {

namespace {

// Data above this size goes in INCR pieces of this size, as most owners do;
// a single property of many megabytes is more than some requestors take.
constexpr qsizetype largestPiece = 256 * 1024;
// A requestor that takes no piece for this long has gone away.
constexpr auto transferTimeout = std::chrono::seconds(10);
// How long a quitting Pastiva waits for another manager to save its copy.
constexpr auto handOverTimeout = std::chrono::seconds(3);

int eventType(const xcb_generic_event_t &event)
{
    return event.response_type & ~0x80;
}

xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace

SelectionOwner::SelectionOwner()
    : m_connection(connectToDisplay(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection) != 0)
        return;
    m_atoms = std::make_unique<X11Atoms>(m_connection);
    m_timeProperty = m_atoms->atom("PASTIVA_TIMESTAMP");
    const auto maximumRequest = static_cast<qsizetype>(xcb_get_maximum_request_length(m_connection)) * 4;
    m_pieceSize = std::min(largestPiece, maximumRequest - 64);
    m_window = xcb_generate_id(m_connection);
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, 0, m_window, rootOf(m_connection), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    xcb_flush(m_connection);
    // Everything that arrives while we wait for a timestamp is served after.
    m_events = std::make_unique<XcbEventStream>(m_connection, [](const xcb_generic_event_t &) { return true; });
}

SelectionOwner::~SelectionOwner()
{
    m_events.reset();
    m_atoms.reset();
    xcb_disconnect(m_connection);
}

void SelectionOwner::start()
{
    if (!isConnected())
        return;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SelectionOwner::processEvents);
    m_sweeper = new QTimer(this);
    m_sweeper->setInterval(std::chrono::seconds(5));
    connect(m_sweeper, &QTimer::timeout, this, &SelectionOwner::dropStaleTransfers);
    m_sweeper->start();
    becomeManager();
    processEvents();
}

bool SelectionOwner::own(const QList<TargetOffer> &offers)
{
    // Without a server nobody pastes: the write stands for the model alone.
    if (!isConnected() || xcb_connection_has_error(m_connection) != 0)
        return true;
    if (claim(m_clipboard, m_atoms->clipboard, offers, XCB_CURRENT_TIME))
        return true;
    qCWarning(x11ClipboardLog) << "Could not take the clipboard";
    return false;
}

bool SelectionOwner::ownPrimary(const QList<TargetOffer> &offers)
{
    return isConnected() && claim(m_primary, XCB_ATOM_PRIMARY, offers, XCB_CURRENT_TIME);
}

bool SelectionOwner::claim(Offered &held, xcb_atom_t selection, const QList<TargetOffer> &offers, xcb_timestamp_t time)
{
    if (time == XCB_CURRENT_TIME)
        time = serverTime();
    QList<QByteArray> targets;
    QList<QByteArray> types;
    for (const auto &offer : offers) {
        targets << offer.target;
        types << (offer.type.isEmpty() ? offer.target : offer.type);
    }
    held.atoms = m_atoms->atoms(targets);
    held.types = m_atoms->atoms(types);
    held.offers = offers;
    held.since = time;
    held.owning = take(selection, time);
    processEvents();
    return held.owning;
}

void SelectionOwner::reoffer(const QList<TargetOffer> &offers, uint replacing, uint since)
{
    if (!isConnected())
        return;
    const xcb_window_t owner = selectionOwner(m_atoms->clipboard);
    // The server ignores a claim dated before the selection's last change, so
    // a copy made after `since` wins even if it is made after this check.
    if (owner == XCB_WINDOW_NONE || owner == replacing)
        claim(m_clipboard, m_atoms->clipboard, offers, since);
}

void SelectionOwner::clear()
{
    if (!isConnected())
        return;
    // Owning it for a moment first marks the change that follows as ours for
    // the watcher, whoever held the clipboard before.
    const xcb_timestamp_t time = serverTime();
    xcb_set_selection_owner(m_connection, m_window, m_atoms->clipboard, time);
    xcb_set_selection_owner(m_connection, XCB_WINDOW_NONE, m_atoms->clipboard, time);
    xcb_flush(m_connection);
    m_clipboard = {};
    processEvents();
}

void SelectionOwner::answerSave(quint64 request, bool saved)
{
    const auto found = m_saveRequests.find(request);
    if (found == m_saveRequests.end())
        return;
    const SaveRequest save = *found;
    m_saveRequests.erase(found);
    // Saving is a conversion with a side effect: its answer is an empty NULL.
    if (saved) {
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, save.requestor, save.property, m_atoms->null, 32, 0, nullptr);
    }
    notify(save.requestor, m_atoms->clipboardManager, m_atoms->saveTargets,
        saved ? save.property : xcb_atom_t{XCB_ATOM_NONE}, save.time);
    processEvents();
}

void SelectionOwner::finish()
{
    if (!isConnected())
        return;
    processEvents();
    if (!m_clipboard.owning || m_manager || selectionOwner(m_atoms->clipboardManager) == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t property = m_atoms->atom("PASTIVA_SAVE");
    // No list of targets in the property: the manager saves them all.
    xcb_delete_property(m_connection, m_window, property);
    xcb_convert_selection(
        m_connection, m_window, m_atoms->clipboardManager, m_atoms->saveTargets, property, serverTime());
    xcb_flush(m_connection);
    const auto deadline = Clock::now() + handOverTimeout;
    while (const XcbEvent event = m_events->next(deadline)) {
        if (eventType(*event) == XCB_SELECTION_NOTIFY) {
            const auto &answer = reinterpret_cast<const xcb_selection_notify_event_t &>(*event);
            if (answer.selection == m_atoms->clipboardManager && answer.target == m_atoms->saveTargets)
                return;
        }
        dispatch(*event);
    }
}

void SelectionOwner::processEvents()
{
    while (const XcbEvent event = m_events->next(Clock::now()))
        dispatch(*event);
    if (m_events->broken() && m_notifier->isEnabled()) {
        m_notifier->setEnabled(false);
        emit connectionLost();
    }
}

void SelectionOwner::dispatch(const xcb_generic_event_t &event)
{
    switch (eventType(event)) {
    case XCB_SELECTION_REQUEST:
        handleRequest(reinterpret_cast<const xcb_selection_request_event_t &>(event));
        break;
    case XCB_SELECTION_CLEAR: {
        // A clear can be late, from before we took the selection again: only
        // the server knows whether we still hold it.
        const auto &clear = reinterpret_cast<const xcb_selection_clear_event_t &>(event);
        if (selectionOwner(clear.selection) == m_window)
            break;
        // Transfers under way finish with the data they started with.
        if (clear.selection == m_atoms->clipboard) {
            m_clipboard = {};
        } else if (clear.selection == XCB_ATOM_PRIMARY) {
            m_primary = {};
        } else if (clear.selection == m_atoms->clipboardManager) {
            m_manager = false;
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY:
        continueTransfer(reinterpret_cast<const xcb_property_notify_event_t &>(event));
        break;
    default:
        break;
    }
}

void SelectionOwner::handleRequest(const xcb_selection_request_event_t &request)
{
    // Requestors older than ICCCM 2 leave the property None and mean the target.
    const xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    bool served = false;
    if (request.selection == m_atoms->clipboard) {
        served = serveOffers(m_clipboard, request.requestor, request.target, property, request.time);
    } else if (request.selection == XCB_ATOM_PRIMARY) {
        served = serveOffers(m_primary, request.requestor, request.target, property, request.time);
    } else if (request.selection == m_atoms->clipboardManager) {
        if (m_manager && request.target == m_atoms->saveTargets) {
            requestSave(request, property);
            return;
        }
        served = serveManager(request.requestor, request.target, property);
    }
    notify(request.requestor, request.selection, request.target, served ? property : xcb_atom_t{XCB_ATOM_NONE},
        request.time);
}

bool SelectionOwner::serveOffers(
    const Offered &held, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time)
{
    // A request from before we took the selection is meant for the copy before.
    if (!held.owning || (time != XCB_CURRENT_TIME && time < held.since))
        return false;
    if (target == m_atoms->targets) {
        sendAtoms(requestor, property, XCB_ATOM_ATOM,
            QList<xcb_atom_t>{m_atoms->targets, m_atoms->timestamp, m_atoms->multiple} + held.atoms);
        return true;
    }
    if (target == m_atoms->timestamp) {
        sendAtoms(requestor, property, XCB_ATOM_INTEGER, {held.since});
        return true;
    }
    if (target == m_atoms->multiple)
        return serveMultiple(held, requestor, property, time);
    const qsizetype index = held.atoms.indexOf(target);
    if (index < 0 || target == XCB_ATOM_NONE)
        return false;
    send(requestor, property, held.types.at(index), held.offers.at(index).data);
    return true;
}

bool SelectionOwner::serveManager(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
{
    if (!m_manager)
        return false;
    if (target == m_atoms->targets) {
        sendAtoms(requestor, property, XCB_ATOM_ATOM, {m_atoms->targets, m_atoms->saveTargets, m_atoms->timestamp});
        return true;
    }
    if (target == m_atoms->timestamp) {
        sendAtoms(requestor, property, XCB_ATOM_INTEGER, {m_managerSince});
        return true;
    }
    return false;
}

// The requestor lists (target, property) pairs; each is converted like a
// request of its own, and a pair that fails gets None for its property.
bool SelectionOwner::serveMultiple(
    const Offered &held, xcb_window_t requestor, xcb_atom_t property, xcb_timestamp_t time)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 16), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    QList<xcb_atom_t> pairs(count);
    std::memcpy(pairs.data(), xcb_get_property_value(reply.get()), static_cast<size_t>(count) * 4);
    for (int i = 0; i + 1 < count; i += 2) {
        if (pairs[i] == m_atoms->multiple || !serveOffers(held, requestor, pairs[i], pairs[i + 1], time))
            pairs[i + 1] = XCB_ATOM_NONE;
    }
    sendAtoms(requestor, property, m_atoms->atomPair, pairs);
    return true;
}

void SelectionOwner::requestSave(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    const SaveRequest save{request.requestor, property, request.time};
    const xcb_window_t owner = selectionOwner(m_atoms->clipboard);
    // Nothing to save when the clipboard is empty or already ours.
    if (owner == XCB_WINDOW_NONE || owner == m_window) {
        notify(save.requestor, m_atoms->clipboardManager, m_atoms->saveTargets, XCB_ATOM_NONE, save.time);
        return;
    }
    m_saveRequests.insert(++m_lastRequest, save);
    emit saveRequested(m_lastRequest, owner);
}

void SelectionOwner::send(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const QByteArray &data)
{
    if (data.size() <= m_pieceSize) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
            static_cast<uint32_t>(data.size()), data.constData());
        return;
    }
    // The requestor deletes the INCR property to ask for the first piece.
    watchRequestor(requestor, true);
    const auto size = static_cast<uint32_t>(std::min<qsizetype>(data.size(), UINT32_MAX));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, m_atoms->incr, 32, 1, &size);
    m_transfers.removeIf([&](const Transfer &t) { return t.requestor == requestor && t.property == property; });
    m_transfers << Transfer{requestor, property, type, data, 0, Clock::now()};
}

void SelectionOwner::sendAtoms(
    xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const QList<xcb_atom_t> &atoms)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, type, 32,
        static_cast<uint32_t>(atoms.size()), atoms.constData());
}

// Each deletion of the property by the requestor asks for the next piece; an
// empty piece ends the transfer.
void SelectionOwner::continueTransfer(const xcb_property_notify_event_t &notify)
{
    if (notify.state != XCB_PROPERTY_DELETE)
        return;
    const auto transfer = std::find_if(m_transfers.begin(), m_transfers.end(),
        [&](const Transfer &t) { return t.requestor == notify.window && t.property == notify.atom; });
    if (transfer == m_transfers.end())
        return;
    const qsizetype length = std::min(m_pieceSize, transfer->data.size() - transfer->sent);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, transfer->requestor, transfer->property, transfer->type, 8,
        static_cast<uint32_t>(length), transfer->data.constData() + transfer->sent);
    transfer->sent += length;
    transfer->lastActivity = Clock::now();
    if (length == 0) {
        const xcb_window_t requestor = transfer->requestor;
        m_transfers.erase(transfer);
        watchRequestor(requestor, false);
    }
    xcb_flush(m_connection);
}

void SelectionOwner::dropStaleTransfers()
{
    const auto now = Clock::now();
    for (qsizetype i = m_transfers.size() - 1; i >= 0; --i) {
        if (now - m_transfers.at(i).lastActivity > transferTimeout) {
            const xcb_window_t requestor = m_transfers.at(i).requestor;
            m_transfers.removeAt(i);
            watchRequestor(requestor, false);
        }
    }
    xcb_flush(m_connection);
}

void SelectionOwner::watchRequestor(xcb_window_t requestor, bool watch)
{
    const bool stillNeeded = std::any_of(
        m_transfers.cbegin(), m_transfers.cend(), [&](const Transfer &t) { return t.requestor == requestor; });
    if (!watch && stillNeeded)
        return;
    const uint32_t mask = watch ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(m_connection, requestor, XCB_CW_EVENT_MASK, &mask);
}

void SelectionOwner::notify(
    xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time)
{
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = time;
    event.requestor = requestor;
    event.selection = selection;
    event.target = target;
    event.property = property;
    xcb_send_event(m_connection, 0, requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}

// Programs that quit with a copy ask the manager to keep it (Qt and GTK do):
// be that manager, unless the desktop runs one.
void SelectionOwner::becomeManager()
{
    if (selectionOwner(m_atoms->clipboardManager) != XCB_WINDOW_NONE) {
        qCInfo(x11ClipboardLog) << "Another clipboard manager runs; leaving the saving of copies to it";
        return;
    }
    m_managerSince = serverTime();
    m_manager = take(m_atoms->clipboardManager, m_managerSince);
    if (!m_manager)
        return;
    // ICCCM asks a new manager to announce itself on the root window.
    xcb_client_message_event_t announcement{};
    announcement.response_type = XCB_CLIENT_MESSAGE;
    announcement.format = 32;
    announcement.window = rootOf(m_connection);
    announcement.type = m_atoms->manager;
    announcement.data.data32[0] = m_managerSince;
    announcement.data.data32[1] = m_atoms->clipboardManager;
    announcement.data.data32[2] = m_window;
    xcb_send_event(m_connection, 0, announcement.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&announcement));
    xcb_flush(m_connection);
}

bool SelectionOwner::take(xcb_atom_t selection, xcb_timestamp_t time)
{
    xcb_set_selection_owner(m_connection, m_window, selection, time);
    return selectionOwner(selection) == m_window;
}

xcb_window_t SelectionOwner::selectionOwner(xcb_atom_t selection)
{
    XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// ICCCM wants a real timestamp for taking a selection, not CurrentTime: the
// server stamps a property change on our window with its time.
xcb_timestamp_t SelectionOwner::serverTime()
{
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_timeProperty, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_connection);
    const auto isStamp = [this](const xcb_generic_event_t &event) {
        if (eventType(event) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        return notify.window == m_window && notify.atom == m_timeProperty;
    };
    const XcbEvent event = m_events->waitFor(isStamp, Clock::now() + std::chrono::seconds(2));
    return event ? reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time
                 : xcb_timestamp_t{XCB_CURRENT_TIME};
}

} // namespace pastiva::x11
