#include "app/LinuxPlatform.h"

namespace pastiva {

std::unique_ptr<LinuxPlatform> LinuxPlatform::create(QString *error)
{
    auto platform = std::make_unique<LinuxPlatform>();
    platform->keyCodeMapper = x11::XkbKeyCodeMapper::create(error);
    if (!platform->keyCodeMapper || !platform->pasteboard.isConnected()) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot watch the clipboard of the X display");
        return nullptr;
    }
    // The first lookup scans every desktop entry: do it now, not on the
    // clipboard reader's thread at the first copy.
    (void)platform->desktopEntries.entry(QStringLiteral("com.norvell.Pastiva"));
    return platform;
}

} // namespace pastiva
