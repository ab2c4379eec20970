#include "platform/x11/SelectionReader.h"

#include "platform/CaptureTrace.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace pastiva::x11 {

namespace {

// Large properties are fetched in pieces of this many 32-bit units (4 MiB).
constexpr uint32_t propertyPieceUnits = 1u << 20;
// Data requests on their way to the owner at once.
constexpr qsizetype requestsAhead = 8;

int eventType(const xcb_generic_event_t &event)
{
    return event.response_type & ~0x80;
}

} // namespace

SelectionReader::SelectionReader(
    xcb_connection_t *connection, X11Atoms &atoms, XcbEventStream &events, xcb_atom_t selection, Timeouts timeouts)
    : m_connection(connection)
    , m_atoms(atoms)
    , m_events(events)
    , m_selection(selection)
    , m_timeouts(timeouts)
    , m_property(atoms.atom("PASTIVA_SELECTION"))
{
    createWindow();
}

SelectionReader::~SelectionReader()
{
    xcb_destroy_window(m_connection, m_window);
    xcb_flush(m_connection);
}

SelectionReader::Result SelectionReader::read(xcb_timestamp_t time, const std::function<void()> &meanwhile)
{
    m_answers.clear();
    const auto copyDeadline = Clock::now() + m_timeouts.copy;
    request(m_atoms.targets, m_property, time);
    if (meanwhile)
        meanwhile();
    const Conversion targets = answer(m_atoms.targets, m_property, copyDeadline);
    traceCapture("targets answered", time);
    if (targets.outcome != Outcome::read)
        return fail(targets.outcome);
    if (!targets.data)
        return fail(Outcome::refused);

    Result result{Outcome::read, {}};
    int unnamed = 0;
    const QList<QByteArray> offered = targetNames(*targets.data, &unnamed);
    auto requests = TargetTranslation::requestsFor(offered);
    result.excessTargets = unnamed;
    if (requests.size() > PasteboardCapture::maximumTypes) {
        result.excessTargets += int(requests.size() - PasteboardCapture::maximumTypes);
        requests = TargetTranslation::preferred(requests, PasteboardCapture::maximumTypes);
    }
    QList<QList<xcb_atom_t>> candidates;
    for (const auto &request : requests)
        candidates << m_atoms.atoms(request.candidates);
    const QList<xcb_atom_t> properties = dataProperties(requests.size());
    // A few first candidates are always on their way, so the owner finds the
    // next request waiting when it has answered one, while the server holds
    // only a few answers at a time.
    qsizetype asked = 0;
    const auto askAhead = [&](qsizetype upTo) {
        for (; asked < std::min(upTo, requests.size()); ++asked)
            request(candidates[asked].front(), properties[asked], time);
    };
    bool anyData = false;
    // An answer we no longer wait for must not land in the next copy.
    bool abandoned = false;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (Clock::now() >= copyDeadline) {
            ++result.lateTargets;
            abandoned = abandoned || i < asked;
            continue;
        }
        askAhead(i + requestsAhead);
        TargetAnswer answer{requests[i].candidates.front(), {}, std::nullopt};
        bool answered = false;
        bool late = false;
        for (qsizetype c = 0; c < candidates[i].size(); ++c) {
            if (c > 0)
                request(candidates[i][c], properties[i], time);
            const Conversion conversion = this->answer(candidates[i][c], properties[i], copyDeadline);
            if (conversion.outcome == Outcome::timedOut) {
                abandoned = true;
                late = true;
                break;
            }
            if (conversion.outcome != Outcome::read)
                return fail(conversion.outcome);
            if (conversion.wrongType)
                continue;
            answered = true;
            if (conversion.data) {
                answer = TargetAnswer{requests[i].candidates[c], conversion.type, conversion.data};
                break;
            }
        }
        if (answer.data || (answered && !late)) {
            anyData = anyData || answer.data.has_value();
            result.answers << answer;
        } else {
            ++(late ? result.lateTargets : result.wrongTargets);
        }
    }
    // Refusals are an answer too; only a copy that delivered nothing at all
    // because of the clock is lost.
    if (!anyData && result.lateTargets > 0)
        return fail(Outcome::timedOut);
    if (abandoned)
        createWindow();
    TargetTranslation::keepConcealment(offered, result.answers);
    return result;
}

void SelectionReader::request(xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time)
{
    xcb_convert_selection(m_connection, m_window, m_selection, target, property, time);
    xcb_flush(m_connection);
    traceCapture(target == m_atoms.targets ? "targets requested" : "data requested", time);
}

bool SelectionReader::keepAnswer(const xcb_generic_event_t &event)
{
    if (eventType(event) != XCB_SELECTION_NOTIFY)
        return false;
    const auto &notify = reinterpret_cast<const xcb_selection_notify_event_t &>(event);
    if (notify.requestor != m_window || notify.selection != m_selection)
        return false;
    m_answers << Answer{notify, m_events.hasKept()};
    return true;
}

SelectionReader::Conversion SelectionReader::answer(
    xcb_atom_t target, xcb_atom_t property, Clock::time_point copyDeadline)
{
    const auto isFor = [target](const Answer &answer) { return answer.notify.target == target; };
    auto found = std::find_if(m_answers.begin(), m_answers.end(), isFor);
    if (found == m_answers.end()) {
        const auto isAnswer
            = [&](const xcb_generic_event_t &event) { return keepAnswer(event) && isFor(m_answers.back()); };
        if (!m_events.waitFor(isAnswer, stepDeadline(copyDeadline), true))
            return waitOutcome();
        found = std::prev(m_answers.end());
    }
    const Answer answer = *found;
    m_answers.erase(found);
    // A change that reached us before this answer may have been made before
    // the owner answered: the answer could be the next copy's. (One that came
    // after it was made after it.)
    if (answer.afterChange)
        return Conversion{Outcome::superseded, {}, {}};
    const xcb_selection_notify_event_t &notify = answer.notify;
    if (notify.property == XCB_ATOM_NONE)
        return Conversion{};
    const auto value = takeProperty(property);
    if (!value)
        return Conversion{};
    if (value->type == m_atoms.incr)
        return receiveIncrementally(property, copyDeadline, announcedSize(*value));
    // A list of targets is a list of atoms, whatever type an owner names it.
    if (target == m_atoms.targets ? value->format != 32 : !isData(*value))
        return Conversion{Outcome::read, {}, {}, true};
    return Conversion{Outcome::read, m_atoms.name(value->type), value->value};
}

SelectionReader::Conversion SelectionReader::waitOutcome()
{
    if (m_events.woken() || m_events.broken())
        return Conversion{Outcome::stopped, {}, {}};
    if (m_events.hasKept())
        return Conversion{Outcome::superseded, {}, {}};
    return Conversion{Outcome::timedOut, {}, {}};
}

// Data comes as bytes. An owner that sets a number, an atom list or a window
// under a content target is lying about what it holds.
bool SelectionReader::isData(const Property &property) const
{
    static constexpr xcb_atom_t notData[]{XCB_ATOM_ATOM, XCB_ATOM_INTEGER, XCB_ATOM_CARDINAL, XCB_ATOM_WINDOW,
        XCB_ATOM_PIXMAP, XCB_ATOM_BITMAP, XCB_ATOM_DRAWABLE, XCB_ATOM_COLORMAP, XCB_ATOM_FONT, XCB_ATOM_VISUALID};
    return property.format == 8
        && std::find(std::begin(notData), std::end(notData), property.type) == std::end(notData);
}

// Deleting the INCR property asked the owner for the first piece; each piece
// is taken by deleting it, and an empty piece ends the transfer.
SelectionReader::Conversion SelectionReader::receiveIncrementally(
    xcb_atom_t property, Clock::time_point copyDeadline, qsizetype size)
{
    // The owner may answer the requests after this one meanwhile.
    const auto isNewPiece = [this, property](const xcb_generic_event_t &event) {
        if (keepAnswer(event) || eventType(event) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        return notify.window == m_window && notify.atom == property && notify.state == XCB_PROPERTY_NEW_VALUE;
    };
    QByteArray data;
    // Growing by doubling would copy a large copy several times over.
    data.reserve(size);
    xcb_atom_t type = XCB_ATOM_NONE;
    bool wrongType = false;
    for (;;) {
        // A newer copy ends a trickling transfer at once rather than waiting
        // behind it.
        if (!m_events.waitFor(isNewPiece, stepDeadline(copyDeadline), true))
            return waitOutcome();
        const auto piece = takeProperty(property);
        if (!piece)
            return Conversion{};
        if (piece->value.isEmpty()) {
            if (wrongType)
                return Conversion{Outcome::read, {}, {}, true};
            // The announced size is only a lower bound, so the buffer grew
            // past the data; the copy keeps it for as long as it lives.
            data.squeeze();
            return Conversion{Outcome::read, m_atoms.name(type != XCB_ATOM_NONE ? type : piece->type), data};
        }
        wrongType = wrongType || !isData(*piece);
        data += piece->value;
        type = piece->type;
    }
}

// The lower bound of an INCR transfer's size that its owner announces, as far
// as it is believable: it only saves copying while the data grows.
qsizetype SelectionReader::announcedSize(const Property &property)
{
    constexpr qsizetype mostReserved = 512 * 1024 * 1024;
    if (property.format != 32 || property.value.size() < 4)
        return 0;
    uint32_t size = 0;
    std::memcpy(&size, property.value.constData(), 4);
    return std::min<qsizetype>(size, mostReserved);
}

SelectionReader::Result SelectionReader::fail(Outcome outcome)
{
    // An owner that answers after we gave up, or goes on with a transfer we
    // abandoned, writes to a window that is gone, not into the next copy's.
    if (outcome == Outcome::timedOut || outcome == Outcome::superseded)
        createWindow();
    return Result{outcome, {}};
}

SelectionReader::Clock::time_point SelectionReader::stepDeadline(Clock::time_point copyDeadline) const
{
    return std::min(Clock::now() + m_timeouts.step, copyDeadline);
}

std::optional<SelectionReader::Property> SelectionReader::takeProperty(xcb_atom_t atom)
{
    Property property;
    for (uint32_t offset = 0;;) {
        const auto cookie
            = xcb_get_property(m_connection, 0, m_window, atom, XCB_GET_PROPERTY_TYPE_ANY, offset, propertyPieceUnits);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        property.type = reply->type;
        property.format = reply->format;
        const int length = xcb_get_property_value_length(reply.get());
        property.value.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0)
            break;
        offset += static_cast<uint32_t>(length) / 4;
    }
    xcb_delete_property(m_connection, m_window, atom);
    xcb_flush(m_connection);
    return property;
}

QList<xcb_atom_t> SelectionReader::dataProperties(qsizetype count)
{
    // Interned once, on the first copy with that many types.
    QList<QByteArray> names;
    for (qsizetype i = 0; i < count; ++i)
        names << "PASTIVA_SELECTION_" + QByteArray::number(i);
    return m_atoms.atoms(names);
}

QList<QByteArray> SelectionReader::targetNames(const QByteArray &atomList, int *unnamed)
{
    // Far more than any copy keeps, and few enough to name in one go; those
    // kept before any other are named wherever they come.
    constexpr qsizetype mostAtoms = 1024;
    const auto preferred = m_atoms.atoms(TargetTranslation::preferredTargets());
    QList<xcb_atom_t> atoms;
    QSet<xcb_atom_t> seen;
    for (qsizetype i = 0; i + 4 <= atomList.size(); i += 4) {
        xcb_atom_t atom = XCB_ATOM_NONE;
        std::memcpy(&atom, atomList.constData() + i, 4);
        if (atom == XCB_ATOM_NONE || seen.contains(atom))
            continue;
        seen.insert(atom);
        if (atoms.size() < mostAtoms || preferred.contains(atom))
            atoms << atom;
        else
            ++*unnamed;
    }
    QList<QByteArray> names = m_atoms.names(atoms);
    names.removeAll(QByteArray());
    return names;
}

void SelectionReader::createWindow()
{
    if (m_window != XCB_WINDOW_NONE)
        xcb_destroy_window(m_connection, m_window);
    m_window = xcb_generate_id(m_connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, 0, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    xcb_flush(m_connection);
}

} // namespace pastiva::x11
