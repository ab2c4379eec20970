/*
 * Turns the latest focus change outside our own process into application info, with the help of
 * the desktop entries.
 */
#include "platform/gnome/GnomeFrontApplication.h"

#include "platform/gnome/ShellExtension.h"
#include "platform/gnome/ShellWindow.h"

#include <QCoreApplication>

namespace pastiva::gnome {

GnomeFrontApplication::GnomeFrontApplication(
    const ShellExtension &shell, const FrontApplication &fallback, const freedesktop::DesktopEntries &entries)
    : m_shell(shell)
    , m_fallback(fallback)
    , m_entries(entries)
{
}

std::optional<ApplicationInfo> GnomeFrontApplication::current() const
{
    if (!m_shell.isAttached())
        return m_fallback.current();
    // Read before the Shell is asked, so a focus change that happens during the call is left out.
    const qint64 moment = monotonicMicroseconds();
    const auto change = frontAt(m_shell.recentFocusChanges(), moment, quint32(QCoreApplication::applicationPid()));
    // No window in front is an answer of its own; the fallback is not consulted for it.
    if (!change || !change->hasWindow())
        return std::nullopt;
    return applicationOf(*change, m_entries);
}

} // namespace pastiva::gnome
