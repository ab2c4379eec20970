#pragma once

#include <QDBusConnection>
#include <QString>

namespace pastiva::BusNameOwner {

// Who holds `name` on `bus`, for a message to the user: "process 1234
// (name)" when the bus tells the process, else the connection's unique name.
QString describe(const QDBusConnection &bus, const QString &name);

} // namespace pastiva::BusNameOwner
