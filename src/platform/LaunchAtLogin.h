#pragma once

#include <QString>

namespace pastiva {

// Whether the desktop starts Pastiva when the user logs in. Main thread only.
class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin() = default;

    // Asked afresh on every call: the user may change it outside Pastiva.
    virtual bool isEnabled() const = 0;
    // False, with the reason in `error`, when the change could not be made.
    virtual bool setEnabled(bool enabled, QString *error) = 0;
};

} // namespace pastiva
