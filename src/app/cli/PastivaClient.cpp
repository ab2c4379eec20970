#include "app/cli/PastivaClient.h"

#include "app/CommandLine.h"
#include "app/cli/Terminal.h"
#include "app/dbus/BusNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMetaType>

namespace pastiva {

std::optional<QDBusMessage> PastivaClient::call(const QString &method, const QVariantList &arguments, int *status) const
{
    // Registered before any message arrives: a reply or error demarshalled
    // before the registration would warn about an unknown type.
    qDBusRegisterMetaType<QVariantMap>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(BusNames::service())) {
        Terminal::error(QCoreApplication::translate("CommandLine", "pastiva: Pastiva is not running") + u'\n');
        *status = notRunning;
        return std::nullopt;
    }
    auto message = QDBusMessage::createMethodCall(BusNames::service(), BusNames::path(), BusNames::interface(), method);
    message.setArguments(arguments);
    const auto reply = bus.call(message, QDBus::Block, 60000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Qt's bus thread still announces the failure after handing over the
        // reply; were this short process to exit meanwhile, Qt would print
        // warnings after our message. A round trip behind it waits that out.
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping")));
        // The program's own errors are meant for the user as they stand.
        const bool ours = reply.errorName().startsWith(BusNames::service());
        Terminal::error(
            ours ? reply.errorMessage() + u'\n' : QStringLiteral("pastiva: %1\n").arg(reply.errorMessage()));
        *status = reply.errorName() == QDBusError::errorString(QDBusError::ServiceUnknown) ? notRunning
                                                                                           : CommandLine::failure;
        return std::nullopt;
    }
    return reply;
}

std::optional<int> PastivaClient::number(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        Terminal::error(
            QCoreApplication::translate("CommandLine", "pastiva: \"%1\" is not a number").arg(text) + u'\n');
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace pastiva
