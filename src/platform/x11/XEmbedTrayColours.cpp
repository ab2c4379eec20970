#include "platform/x11/XEmbedTrayColours.h"

#include "platform/x11/WindowConnection.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

namespace pastiva::x11 {

namespace {

// Columns read on each side of the icon: the tray's spacing between icons is
// rarely narrower.
constexpr int stripWidth = 2;

// The pixels of a strip of the screen, as 0xRRGGBB; none off the screen or on
// a screen of other than 24 or 32 bits.
QList<QRgb> screenPixels(const WindowConnection &connection, const QRect &area)
{
    auto *xcb = connection.get();
    const XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(xcb,
        xcb_get_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, connection.root(), qint16(area.x()), qint16(area.y()),
            quint16(area.width()), quint16(area.height()), ~0u),
        nullptr));
    if (!reply || (reply->depth != 24 && reply->depth != 32))
        return {};
    const auto *data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    QList<QRgb> pixels;
    // Four bytes a pixel, blue first, as every little-endian server of these
    // depths sends them.
    for (int i = 0; i + 3 < length; i += 4)
        pixels << qRgb(data[i + 2], data[i + 1], data[i]);
    return pixels;
}

} // namespace

XEmbedTrayColours::XEmbedTrayColours()
    : m_connection(std::make_unique<WindowConnection>())
{
}

XEmbedTrayColours::~XEmbedTrayColours() = default;

std::optional<QColor> XEmbedTrayColours::foreground() const
{
    if (!m_connection->isValid())
        return std::nullopt;
    auto *xcb = m_connection->get();
    const auto selection
        = m_connection->atom(("_NET_SYSTEM_TRAY_S" + QByteArray::number(m_connection->screenNumber())).constData());
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(xcb, xcb_get_selection_owner(xcb, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;
    // Foreground, error, warning and success, each red, green and blue from 0 to 65535.
    const auto colours = m_connection->propertyList32(owner->owner, m_connection->atom("_NET_SYSTEM_TRAY_COLORS"));
    if (colours.size() < 3)
        return std::nullopt;
    return QColor::fromRgba64(quint16(colours[0]), quint16(colours[1]), quint16(colours[2]));
}

std::optional<QColor> XEmbedTrayColours::background(const QRect &iconGeometry) const
{
    if (!m_connection->isValid() || iconGeometry.isEmpty())
        return std::nullopt;
    auto pixels = screenPixels(
        *m_connection, QRect(iconGeometry.left() - stripWidth, iconGeometry.top(), stripWidth, iconGeometry.height()));
    pixels += screenPixels(
        *m_connection, QRect(iconGeometry.right() + 1, iconGeometry.top(), stripWidth, iconGeometry.height()));
    if (pixels.isEmpty())
        return std::nullopt;
    // The median by lightness: a neighbour icon's edge or a border line
    // does not move it.
    std::sort(
        pixels.begin(), pixels.end(), [](QRgb a, QRgb b) { return QColor(a).lightness() < QColor(b).lightness(); });
    return QColor(pixels[pixels.size() / 2]);
}

} // namespace pastiva::x11
