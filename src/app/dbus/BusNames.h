/*
 * Supplies the bus name, object path, interface name and error names of the program's D-Bus
 * service as inline functions, so that code registering the service and code calling it can share
 * one spelling.
 */
#pragma once

#include <QString>

namespace pastiva::BusNames {

// Where a running Pastiva answers on the session bus.
inline QString service()
{
    return QStringLiteral("com.norvell.Pastiva");
}
inline QString path()
{
    return QStringLiteral("/com/norvell/Pastiva");
}
inline QString interface()
{
    return QStringLiteral("com.norvell.Pastiva");
}

inline QString notFoundError()
{
    return QStringLiteral("com.norvell.Pastiva.Error.NotFound");
}
inline QString declinedError()
{
    return QStringLiteral("com.norvell.Pastiva.Error.Declined");
}
inline QString failedError()
{
    return QStringLiteral("com.norvell.Pastiva.Error.Failed");
}

} // namespace pastiva::BusNames
