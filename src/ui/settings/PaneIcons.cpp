/*
 * Finds the icon for a settings pane. Each pane maps to a list of theme icon names and a standard
 * Qt pixmap; paneIcon takes the first name the current theme has, and asks the application style
 * for the pixmap when it has none of them.
 */
#include "ui/settings/PaneIcons.h"

#include <QApplication>
#include <QStyle>

namespace pastiva::settings {

namespace {

struct ThemedIcon {
    QStringList names; // freedesktop names, the most fitting first
    QStyle::StandardPixmap fallback;
};

ThemedIcon themedIcon(PaneIcon pane)
{
    // There is no default case, so compilers can warn when a new PaneIcon has no entry here.
    switch (pane) {
    case PaneIcon::general:
        return {{QStringLiteral("preferences-system"), QStringLiteral("preferences-other")},
            QStyle::SP_FileDialogDetailedView};
    case PaneIcon::storage:
        return {{QStringLiteral("drive-harddisk"), QStringLiteral("media-floppy")}, QStyle::SP_DriveHDIcon};
    case PaneIcon::appearance:
        return {{QStringLiteral("preferences-desktop-theme"), QStringLiteral("preferences-desktop-display"),
                    QStringLiteral("video-display")},
            QStyle::SP_DesktopIcon};
    case PaneIcon::pins:
        return {{QStringLiteral("view-pin"), QStringLiteral("pin"), QStringLiteral("starred")},
            QStyle::SP_DialogApplyButton};
    case PaneIcon::ignore:
        return {{QStringLiteral("action-unavailable"), QStringLiteral("dialog-cancel"), QStringLiteral("process-stop")},
            QStyle::SP_BrowserStop};
    case PaneIcon::advanced:
        return {{QStringLiteral("preferences-other"), QStringLiteral("applications-system"),
                    QStringLiteral("emblem-system")},
            QStyle::SP_ComputerIcon};
    }
    // Reached only by a value outside the enumerators; with no names, it goes straight to the
    // fallback.
    return {{}, QStyle::SP_FileIcon};
}

} // namespace

QIcon paneIcon(PaneIcon pane)
{
    const auto themed = themedIcon(pane);
    for (const auto &name : themed.names) {
        // Testing each name first keeps the order of preference: "pin" is used only if "view-pin"
        // is missing.
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return QApplication::style()->standardIcon(themed.fallback);
}

} // namespace pastiva::settings
