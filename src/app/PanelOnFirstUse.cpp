/*
 * Puts off building the popup's window until something needs it, and holds the first opening back
 * until the content has a height. panel() builds the window and starts a 250 ms timer; an open()
 * before the measurement only stores its position. Whichever comes first, needsResize turning
 * false or the timeout, sets m_measured and performs the stored opening. From then on calls go
 * straight to the window.
 */
#include "app/PanelOnFirstUse.h"

#include "core/popup/Popup.h"
#include "ui/popup/FloatingPanel.h"

#include <utility>

namespace pastiva {

namespace {
constexpr auto measureDeadline = std::chrono::milliseconds(250);
}

PanelOnFirstUse::PanelOnFirstUse(Popup &popup, std::function<std::unique_ptr<FloatingPanel>()> make, QObject *parent)
    : QObject(parent)
    , m_popup(popup)
    , m_make(std::move(make))
{
    m_measureDeadline.setSingleShot(true);
    m_measureDeadline.setInterval(measureDeadline);
    connect(&m_measureDeadline, &QTimer::timeout, this, [this] {
        m_measured = true;
        openWhenMeasured();
    });
    connect(&m_popup, &Popup::needsResizeChanged, this, [this] {
        // The null check also ignores the change panel() itself causes by clearing needsResize
        // before m_panel is set.
        if (!m_panel || m_popup.needsResize() || m_measured)
            return;
        m_measured = true;
        m_measureDeadline.stop();
        openWhenMeasured();
    });
}

PanelOnFirstUse::~PanelOnFirstUse() = default;

FloatingPanel &PanelOnFirstUse::panel()
{
    if (!m_panel) {
        // A resize asked for while there was no content to measure is stale:
        // the new content asks again, and its answer is the one to wait for.
        m_popup.setNeedsResize(false);
        m_panel = m_make();
        m_measureDeadline.start();
    }
    return *m_panel;
}

bool PanelOnFirstUse::isPresented() const
{
    return m_pendingOpening || (m_panel && m_panel->isPresented());
}

void PanelOnFirstUse::open(double height, PopupPosition position)
{
    auto &window = panel();
    // The height passed in is dropped here; openWhenMeasured() reads the popup's current one. A
    // repeated call replaces the position.
    if (!m_measured) {
        m_pendingOpening = position;
        return;
    }
    window.open(height, position);
}

void PanelOnFirstUse::openWhenMeasured()
{
    // Emptying the position first means one request opens the window once.
    if (const auto position = std::exchange(m_pendingOpening, std::nullopt))
        m_panel->open(m_popup.height(), *position);
}

void PanelOnFirstUse::close()
{
    if (m_pendingOpening) {
        m_pendingOpening.reset();
        m_popup.reset(); // what the window's own closing does
        return;
    }
    if (m_panel)
        m_panel->close();
}

void PanelOnFirstUse::verticallyResize(double height)
{
    if (m_panel && m_measured)
        m_panel->verticallyResize(height);
}

} // namespace pastiva
