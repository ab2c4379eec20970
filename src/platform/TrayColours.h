#pragma once

#include <QColor>
#include <QRect>

#include <optional>

namespace pastiva {

// What a tray tells, or shows, of its colours, so that an icon can be drawn
// to stand out on it: panels pick their own colours, whatever the desktop's
// colour scheme says. Main thread only.
class TrayColours {
public:
    virtual ~TrayColours() = default;

    // The colour the tray asks its icons to be drawn in, if it says.
    virtual std::optional<QColor> foreground() const = 0;
    // The tray's colour as shown on screen beside the icon at `iconGeometry`
    // (desktop coordinates); none where it cannot be read.
    virtual std::optional<QColor> background(const QRect &iconGeometry) const = 0;
};

} // namespace pastiva
