#include "app/cli/PastivaClient.h"

#include "app/CommandLine.h"
#include "app/cli/Terminal.h"
#include "app/dbus/BusNameOwner.h"
#include "app/dbus/BusNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMetaType>

#include <algorithm>
#include <initializer_list>

namespace pastiva {

namespace {

// The holder of the name must answer a question at once: one that hangs, or
// squats on the name, must not hang the command too. The command's own work
// may take longer (a large `get` is read off the main thread meanwhile).
constexpr int answerTimeout = 5000;
constexpr int workTimeout = 60000;

bool isOneOf(const QDBusMessage &reply, std::initializer_list<QDBusError::ErrorType> errors)
{
    return std::any_of(errors.begin(), errors.end(),
        [&](QDBusError::ErrorType error) { return reply.errorName() == QDBusError::errorString(error); });
}

// The name's holder gave no answer, or one only a program other than Pastiva
// gives: who it is matters more to the user than the bus's words.
std::optional<QString> notPastiva(const QDBusMessage &reply, int timeout)
{
    if (isOneOf(reply, {QDBusError::NoReply, QDBusError::Timeout}))
        return QCoreApplication::translate("CommandLine", "no answer within %1 seconds").arg(timeout / 1000);
    if (isOneOf(reply, {QDBusError::UnknownObject, QDBusError::UnknownInterface, QDBusError::UnknownMethod}))
        return reply.errorMessage();
    return std::nullopt;
}

// Says why `reply` is an error and answers the exit status.
int reportError(QDBusConnection &bus, const QDBusMessage &reply, int timeout)
{
    // Qt's bus thread still announces the failure after handing over the
    // reply; were this short process to exit meanwhile, Qt would print
    // warnings after our message. A round trip behind it waits that out.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    if (const auto why = notPastiva(reply, timeout)) {
        Terminal::error(QCoreApplication::translate("CommandLine",
                            "pastiva: %1 holds the session bus name %2 but does not answer as Pastiva: %3")
                            .arg(BusNameOwner::describe(bus, BusNames::service()), BusNames::service(), *why)
            + u'\n');
        return CommandLine::failure;
    }
    // The program's own errors are meant for the user as they stand.
    const bool ours = reply.errorName().startsWith(BusNames::service());
    Terminal::error(ours ? reply.errorMessage() + u'\n' : QStringLiteral("pastiva: %1\n").arg(reply.errorMessage()));
    return reply.errorName() == QDBusError::errorString(QDBusError::ServiceUnknown) ? PastivaClient::notRunning
                                                                                    : CommandLine::failure;
}

} // namespace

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
    // Answered by the program's main thread, as the command will be.
    const auto probe
        = bus.call(QDBusMessage::createMethodCall(BusNames::service(), BusNames::path(),
                       QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")),
            QDBus::Block, answerTimeout);
    if (probe.type() == QDBusMessage::ErrorMessage) {
        *status = reportError(bus, probe, answerTimeout);
        return std::nullopt;
    }
    auto message = QDBusMessage::createMethodCall(BusNames::service(), BusNames::path(), BusNames::interface(), method);
    message.setArguments(arguments);
    const auto reply = bus.call(message, QDBus::Block, workTimeout);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *status = reportError(bus, reply, workTimeout);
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
