#pragma once

#include <QString>

#include <optional>

namespace pastiva {

// The application that owns the active window: its desktop-entry id
// ("org.keepassxc.KeePassXC", "firefox"), the desktop entry's path and its
// localised name. Any of them may be empty when the window says too little.
struct ApplicationInfo {
    QString identifier;
    QString location;
    QString name;

    friend bool operator==(const ApplicationInfo &, const ApplicationInfo &) = default;
};

// Which application is in front. Pastiva's own windows never count: while the
// popup has the keyboard, the front application is the one that had it before.
class FrontApplication {
public:
    virtual ~FrontApplication() = default;

    // None when no window is active. Callable from any thread.
    virtual std::optional<ApplicationInfo> current() const = 0;
};

} // namespace pastiva
