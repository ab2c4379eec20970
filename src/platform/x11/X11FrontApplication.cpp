/*
 * Finds the application in front in three steps that current() chains: the window from
 * WindowFocus, its hints from the X server, and a desktop entry matched to those hints. Either of
 * the first two can come up empty, which ends the chain with no application.
 */
#include "platform/x11/X11FrontApplication.h"

#include "platform/WindowFocus.h"
#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/WindowConnection.h"

namespace pastiva::x11 {

X11FrontApplication::X11FrontApplication(WindowFocus &focus, const freedesktop::DesktopEntries &entries)
    : m_focus(focus)
    , m_entries(entries)
    , m_connection(std::make_unique<WindowConnection>())
{
}

X11FrontApplication::~X11FrontApplication() = default;

std::optional<ApplicationInfo> X11FrontApplication::current() const
{
    const auto window = frontWindow();
    if (!window)
        return std::nullopt;
    const auto windowHints = hints(*window);
    if (!windowHints)
        return std::nullopt; // closed in the meantime
    return application(*windowHints);
}

std::optional<xcb_window_t> X11FrontApplication::frontWindow() const
{
    // Without a connection the window's hints could not be read, so the focus is not even asked.
    if (!m_connection->isValid())
        return std::nullopt;
    return m_focus.frontWindow();
}

std::optional<WindowHints> X11FrontApplication::hints(xcb_window_t window) const
{
    return WindowHints::read(*m_connection, window);
}

ApplicationInfo X11FrontApplication::application(const WindowHints &hints) const
{
    const auto application = WindowApplication::resolve(hints, m_entries);
    ApplicationInfo info{application.identifier, {}, {}};
    // Without a matching entry the identifier stands alone, and name and location stay empty.
    if (application.entry) {
        info.location = application.entry->path;
        info.name = application.entry->localizedName(freedesktop::DesktopEntries::messagesLocale());
    }
    return info;
}

} // namespace pastiva::x11
