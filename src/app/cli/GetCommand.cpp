/*
 * Fetches one history item from the running program over D-Bus and prints it as a JSON object. The
 * arguments become a flag and a number for the Get call, and each property of the reply is turned
 * into a JSON string or array according to its name and type.
 */
#include "app/CommandLine.h"
#include "app/cli/AutomationCommands.h"
#include "app/cli/PastivaClient.h"
#include "app/cli/Terminal.h"
#include "app/dbus/BusTransport.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pastiva::GetCommand {

int run(const QStringList &arguments)
{
    // Like the automation action, the selected item unless a number is given.
    bool selected = true;
    // Both values are sent either way: no argument gives {true, 1}, and "3" gives {false, 3}.
    int number = 1;
    if (arguments.size() > 1) {
        Terminal::error(QCoreApplication::translate("CommandLine", "Usage: pastiva get [--selected | NUMBER]") + u'\n');
        return CommandLine::usageError;
    }
    if (!arguments.isEmpty() && arguments[0] != u"--selected") {
        const auto parsed = PastivaClient::number(arguments[0]);
        if (!parsed)
            return CommandLine::usageError;
        selected = false;
        number = *parsed;
    }
    int status = CommandLine::success;
    const auto reply = PastivaClient().call(QStringLiteral("Get"), {selected, number}, &status);
    if (!reply)
        return status;
    const auto properties = qdbus_cast<QVariantMap>(reply->arguments().value(0));
    QJsonObject entity;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const auto &value = it.value();
        // Raw bytes need not be valid UTF-8, which a JSON string requires, so they go out as
        // Base64 under a different key. This test comes first, before the type checks can treat
        // them as text.
        if (it.key() == u"textBytes")
            entity.insert(QStringLiteral("textBase64"), QString::fromLatin1(BusTransport::unpack(value).toBase64()));
        else if (value.metaType() == QMetaType::fromType<QStringList>())
            entity.insert(it.key(), QJsonArray::fromStringList(value.toStringList()));
        else if (value.metaType() == QMetaType::fromType<QString>())
            entity.insert(it.key(), value.toString());
        else
            entity.insert(it.key(), QString::fromUtf8(BusTransport::unpack(value)));
    }
    Terminal::out(QString::fromUtf8(QJsonDocument(entity).toJson(QJsonDocument::Indented)));
    return CommandLine::success;
}

} // namespace pastiva::GetCommand
