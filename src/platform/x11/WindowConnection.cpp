/*
 * Opens an X connection in the background and answers questions about windows by waiting for the
 * server's reply. Everything goes through get(), which blocks until the connect attempt has ended.
 * The queries don't check its outcome themselves, so isValid() must be asked first. A property
 * read is split in two, askProperty() sending the request and answer() collecting the reply, so
 * that several can be under way together. The atom cache is the one member that changes after
 * construction, and it has its own mutex.
 */
#include "platform/x11/WindowConnection.h"

#include "platform/x11/X11Display.h"

#include <QList>

#include <cstring>

namespace pastiva::x11 {

WindowConnection::WindowConnection()
    : m_opened(std::async(std::launch::async, &WindowConnection::open).share())
{
}

WindowConnection::Opened WindowConnection::open()
{
    int screenNumber = 0;
    xcb_connection_t *connection = connectToDisplay(nullptr, &screenNumber);
    // xcb returns an object even for a failed connection, and it too has to be released with
    // xcb_disconnect().
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return {};
    }
    // Screens can only be stepped through: for ":1.2" this advances twice. Running out leaves rem
    // at 0, which counts as a failed open.
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return {};
    }
    return {connection, screens.data->root, screenNumber};
}

WindowConnection::~WindowConnection()
{
    // Waits for a connect attempt that is still running, so its connection is closed as well.
    if (xcb_connection_t *connection = get())
        xcb_disconnect(connection);
}

xcb_atom_t WindowConnection::atom(const char *name) const
{
    // Held across the round trip, so a second thread asking for the same name finds it cached. A
    // failed request is not cached and is tried again next time.
    QMutexLocker locker(&m_atomsMutex);
    const QByteArray key(name);
    if (const auto it = m_atoms.constFind(key); it != m_atoms.cend())
        return *it;
    const auto cookie = xcb_intern_atom(get(), 0, uint16_t(key.size()), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(get(), cookie, nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    m_atoms.insert(key, reply->atom);
    return reply->atom;
}

namespace {

std::optional<QByteArray> valueOf(const XcbReply<xcb_get_property_reply_t> &reply)
{
    // An error, such as a window that is gone, gives no reply. An unset property does give one, of
    // length 0, and so becomes an empty array.
    if (!reply)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
}

} // namespace

// Sends the request without waiting. The length counts 4-byte units, 16384 * 4 = 65536 bytes, and
// a longer value is cut there.
std::optional<xcb_get_property_cookie_t> WindowConnection::askProperty(xcb_window_t window, xcb_atom_t property) const
{
    if (window == XCB_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    // Window properties we read are small; 64 KiB covers a long class name.
    return xcb_get_property(get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 16384);
}

XcbReply<xcb_get_property_reply_t> WindowConnection::answer(std::optional<xcb_get_property_cookie_t> cookie) const
{
    if (!cookie)
        return nullptr;
    return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(get(), *cookie, nullptr));
}

XcbReply<xcb_get_property_reply_t> WindowConnection::getProperty(xcb_window_t window, xcb_atom_t property) const
{
    return answer(askProperty(window, property));
}

std::optional<QByteArray> WindowConnection::property(xcb_window_t window, xcb_atom_t property) const
{
    return valueOf(getProperty(window, property));
}

QList<std::optional<QByteArray>> WindowConnection::properties(
    xcb_window_t window, const QList<xcb_atom_t> &properties) const
{
    // All requests go out before the first reply is awaited; merging the loops would cost a round
    // trip for each property. A skipped request keeps its empty place, so values line up with the
    // properties asked for.
    QList<std::optional<xcb_get_property_cookie_t>> cookies;
    cookies.reserve(properties.size());
    for (const xcb_atom_t property : properties)
        cookies << askProperty(window, property);
    QList<std::optional<QByteArray>> values;
    values.reserve(cookies.size());
    for (const auto &cookie : cookies)
        values << valueOf(answer(cookie));
    return values;
}

QList<quint32> WindowConnection::propertyList32(xcb_window_t window, xcb_atom_t property) const
{
    const auto reply = getProperty(window, property);
    // An unset property has format 0 and ends here too.
    if (!reply || reply->format != 32)
        return {};
    // xcb packs 32-bit items into 4 bytes each, so 12 bytes make 3 items.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    QList<quint32> values(count);
    std::memcpy(values.data(), xcb_get_property_value(reply.get()), size_t(count) * 4);
    return values;
}

std::optional<quint32> WindowConnection::property32(xcb_window_t window, xcb_atom_t property) const
{
    const auto values = propertyList32(window, property);
    if (values.isEmpty())
        return std::nullopt;
    return values.first();
}

bool WindowConnection::windowExists(xcb_window_t window) const
{
    if (window == XCB_NONE)
        return false;
    const auto cookie = xcb_get_window_attributes(get(), window);
    return XcbReply<xcb_get_window_attributes_reply_t>(xcb_get_window_attributes_reply(get(), cookie, nullptr))
        != nullptr;
}

void WindowConnection::sync() const
{
    // The server handles a connection's requests in order, so this reply, itself discarded, shows
    // that the earlier ones are done.
    const auto cookie = xcb_get_input_focus(get());
    XcbReply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(get(), cookie, nullptr));
}

} // namespace pastiva::x11
