#pragma once

#include "platform/TrayColours.h"

#include <memory>

namespace pastiva::x11 {

class WindowConnection;

// An XEmbed tray's colours: the foreground it announces in
// _NET_SYSTEM_TRAY_COLORS on its manager window (freedesktop.org's system tray
// protocol, 0.4), else the pixels of the panel on screen to both sides of the
// icon.
class XEmbedTrayColours final : public TrayColours {
public:
    XEmbedTrayColours();
    ~XEmbedTrayColours() override;
    XEmbedTrayColours(const XEmbedTrayColours &) = delete;
    XEmbedTrayColours &operator=(const XEmbedTrayColours &) = delete;

    std::optional<QColor> foreground() const override;
    std::optional<QColor> background(const QRect &iconGeometry) const override;

private:
    std::unique_ptr<WindowConnection> m_connection;
};

} // namespace pastiva::x11
