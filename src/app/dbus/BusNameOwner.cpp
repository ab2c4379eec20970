/*
 * Describes the holder of a bus name for an error message, going from the most to the least
 * telling: process and command, process alone, unique connection name, unknown program.
 */
#include "app/dbus/BusNameOwner.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFile>

namespace pastiva::BusNameOwner {

namespace {

// The process's own short name, as ps shows it; empty when it cannot be read.
QString commandOf(uint pid)
{
    // The kernel ends the name with a newline, which trimmed() removes. If the process has exited
    // meanwhile, the open fails and describe() shows only its number.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace

QString describe(const QDBusConnection &bus, const QString &name)
{
    const auto interface = bus.interface();
    const auto owner = interface->serviceOwner(name);
    const auto pid = interface->servicePid(name);
    // An invalid reply or a pid of zero falls through to the connection's name.
    if (pid.isValid() && pid.value() > 0) {
        const auto command = commandOf(pid.value());
        return command.isEmpty()
            ? QCoreApplication::translate("BusNameOwner", "process %1").arg(pid.value())
            : QCoreApplication::translate("BusNameOwner", "process %1 (%2)").arg(pid.value()).arg(command);
    }
    if (owner.isValid() && !owner.value().isEmpty())
        return QCoreApplication::translate("BusNameOwner", "the bus connection %1").arg(owner.value());
    return QCoreApplication::translate("BusNameOwner", "an unknown program");
}

} // namespace pastiva::BusNameOwner
