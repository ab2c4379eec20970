/*
 * Takes the flip axis from the first screen: at y 0 and 1080 high, desktop y 100 becomes model y
 * 980.
 */
#include "core/popup/ScreenCoordinates.h"

namespace pastiva {

ScreenCoordinates::ScreenCoordinates(const QList<ScreenGeometry> &screens)
{
    if (!screens.isEmpty()) {
        const QRectF &primary = screens.first().frame;
        m_axis = primary.y() + primary.height();
    }
}

ScreenGeometry ScreenCoordinates::toModel(const ScreenGeometry &screen) const
{
    return {toModel(screen.frame), toModel(screen.visibleFrame)};
}

} // namespace pastiva
