#pragma once

#include "platform/Screens.h"

namespace pastiva {

// Screens, pointer and front window as the test arranges them.
class FakeScreens final : public Screens {
public:
    QList<ScreenGeometry> screens() const override { return m_screens; }
    std::optional<ScreenGeometry> mainScreen() const override
    {
        if (!m_mainScreen || *m_mainScreen < 0 || *m_mainScreen >= m_screens.size())
            return std::nullopt;
        return m_screens[*m_mainScreen];
    }
    QPointF pointerPosition() const override { return m_pointer; }
    std::optional<QRectF> frontWindowFrame() const override { return m_frontWindowFrame; }

    // The main screen is the first until the test says otherwise.
    void setScreens(QList<ScreenGeometry> screens) { m_screens = std::move(screens); }
    void setMainScreen(std::optional<int> index) { m_mainScreen = index; }
    void setPointerPosition(QPointF position) { m_pointer = position; }
    void setFrontWindowFrame(std::optional<QRectF> frame) { m_frontWindowFrame = frame; }

private:
    QList<ScreenGeometry> m_screens;
    std::optional<int> m_mainScreen = 0;
    QPointF m_pointer;
    std::optional<QRectF> m_frontWindowFrame;
};

} // namespace pastiva
