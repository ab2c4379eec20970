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
    return platform;
}

} // namespace pastiva
