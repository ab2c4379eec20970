#pragma once

#include <QString>

namespace pastiva::x11 {

// Whether the X display named by $DISPLAY accepts a connection; when it does
// not, `error` says why in words for the user.
bool canConnectToDisplay(QString *error);

} // namespace pastiva::x11
