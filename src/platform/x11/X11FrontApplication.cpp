#include "platform/x11/X11FrontApplication.h"

#include "platform/WindowFocus.h"
#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/WindowApplication.h"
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
    if (!m_connection->isValid())
        return std::nullopt;
    const auto window = m_focus.frontWindow();
    if (!window)
        return std::nullopt;
    const auto hints = WindowHints::read(*m_connection, *window);
    if (!hints)
        return std::nullopt; // closed in the meantime
    const auto application = WindowApplication::resolve(*hints, m_entries);
    ApplicationInfo info{application.identifier, {}, {}};
    if (application.entry) {
        info.location = application.entry->path;
        info.name = application.entry->localizedName(freedesktop::DesktopEntries::messagesLocale());
    }
    return info;
}

} // namespace pastiva::x11
