/*
 * Turns what a window says about itself into the application behind it, and that into the way it
 * takes a paste. Only the first step asks the X server; the later ones work from the hints and the
 * desktop entries, so hints once read can be resolved again without another round trip.
 */
#include "platform/x11/WindowApplication.h"

#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/WindowConnection.h"

using namespace Qt::StringLiterals;

namespace pastiva::x11 {

namespace {

QString text(const QByteArray &bytes)
{
    // trimmed() strips whitespace but not NUL, so the NULs go first.
    QByteArray value = bytes;
    while (value.endsWith('\0'))
        value.chop(1);
    return QString::fromUtf8(value).trimmed();
}

} // namespace

std::optional<WindowHints> WindowHints::read(const WindowConnection &connection, xcb_window_t window)
{
    // Asked for at once: every copy looks them up.
    const auto values = connection.properties(window,
        {XCB_ATOM_WM_CLASS, connection.atom("_GTK_APPLICATION_ID"), connection.atom("_KDE_NET_WM_DESKTOP_FILE")});
    const auto &windowClass = values[0];
    // An unset WM_CLASS comes back as an empty array, not as none, and goes on with empty names.
    if (!windowClass)
        return std::nullopt;
    WindowHints hints;
    // "instance\0class\0"
    const QList<QByteArray> parts = windowClass->split('\0');
    hints.instance = text(parts.value(0));
    hints.className = text(parts.value(1));
    // Starts after WM_CLASS and stops at the first id that is not empty, so the order of the
    // request above decides which property wins.
    for (qsizetype i = 1; i < values.size() && hints.applicationId.isEmpty(); ++i)
        hints.applicationId = text(values[i].value_or(QByteArray()));
    return hints;
}

WindowApplication WindowApplication::resolve(const WindowHints &hints, const freedesktop::DesktopEntries &entries)
{
    if (!hints.applicationId.isEmpty()) {
        QString identifier = hints.applicationId;
        if (identifier.endsWith(".desktop"_L1))
            identifier.chop(8);
        return {identifier, entries.entry(identifier)};
    }
    // Braces initialise left to right: the id is copied before the entry is moved from.
    if (auto entry = entries.entryForWindowClass(hints.instance, hints.className))
        return {entry->id, std::move(entry)};
    return {hints.className.isEmpty() ? hints.instance : hints.className, std::nullopt};
}

PasteTarget pasteTargetOf(const WindowHints &hints, const freedesktop::DesktopEntries &entries)
{
    if (hints.className == "XTerm"_L1 || hints.className == "UXTerm"_L1)
        return PasteTarget::xterm;
    const auto application = WindowApplication::resolve(hints, entries);
    if (application.entry && application.entry->categories.contains("TerminalEmulator"_L1))
        return PasteTarget::terminal;
    return PasteTarget::ordinary;
}

} // namespace pastiva::x11
