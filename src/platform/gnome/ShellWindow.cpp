/*
 * Turns a focus change into the hints the X11 backend's resolver takes, so both functions here
 * name a window by the same rules.
 */
#include "platform/gnome/ShellWindow.h"

#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/WindowApplication.h"

namespace pastiva::gnome {

namespace {

// The sandbox's id steps in only when the application id is empty. The instance goes before the
// class, the reverse of their order in FocusChange's wire format.
x11::WindowHints hintsOf(const FocusChange &change)
{
    return {change.applicationId.isEmpty() ? change.sandboxedId : change.applicationId, change.wmClassInstance,
        change.wmClass};
}

} // namespace

ApplicationInfo applicationOf(const FocusChange &change, const freedesktop::DesktopEntries &entries)
{
    const auto application = x11::WindowApplication::resolve(hintsOf(change), entries);
    ApplicationInfo info{application.identifier, {}, {}};
    // Without a desktop entry only the identifier is filled in; location and name stay empty.
    if (application.entry) {
        info.location = application.entry->path;
        info.name = application.entry->localizedName(freedesktop::DesktopEntries::messagesLocale());
    }
    return info;
}

PasteTarget pasteTargetOf(const FocusChange &change, const freedesktop::DesktopEntries &entries)
{
    return x11::pasteTargetOf(hintsOf(change), entries);
}

} // namespace pastiva::gnome
