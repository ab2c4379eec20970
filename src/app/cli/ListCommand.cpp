#include "app/CommandLine.h"
#include "app/cli/AutomationCommands.h"
#include "app/cli/PastivaClient.h"
#include "app/cli/Terminal.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace pastiva::ListCommand {

namespace {

// One line per item: the title's own line breaks would break the format.
QString oneLine(QString title)
{
    // The pair comes first in the pattern, so that "a\r\nb" becomes "a b" with one space, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}\\x{0B}\\x{0C}\\x{85}]"));
    // A NUL is shown as its symbol: a terminal would drop it unseen.
    return title.replace(breaks, QStringLiteral(" ")).replace(QChar(0), QChar(0x2400));
}

} // namespace

int run(const QStringList &arguments)
{
    const bool json = arguments == QStringList{QStringLiteral("--json")};
    if (!arguments.isEmpty() && !json) {
        Terminal::error(QCoreApplication::translate("CommandLine", "Usage: pastiva list [--json]") + u'\n');
        return CommandLine::usageError;
    }
    int status = CommandLine::success;
    const auto reply = PastivaClient().call(QStringLiteral("List"), {}, &status);
    if (!reply)
        return status;
    const auto entries = qdbus_cast<QList<QVariantMap>>(reply->arguments().value(0));
    QJsonArray array;
    QString text;
    int number = 0;
    for (const auto &entry : entries) {
        ++number;
        const auto pin = entry.value(QStringLiteral("pin")).toString();
        const auto title = QString::fromUtf8(entry.value(QStringLiteral("title")).toByteArray());
        const auto shortcut = entry.value(QStringLiteral("shortcut")).toString();
        const auto orNull
            = [](const QString &value) { return value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value); };
        array.append(QJsonObject{{QStringLiteral("number"), number}, {QStringLiteral("title"), title},
            {QStringLiteral("pin"), orNull(pin)}, {QStringLiteral("shortcut"), orNull(shortcut)}});
        // The popup's chord beside the number: they differ, as the numbers
        // count the pins too. A pin's chord carries its letter.
        text += QStringLiteral("%1\t%2\t%3\n")
                    .arg(number)
                    .arg(shortcut.isEmpty() ? QStringLiteral("-") : shortcut, oneLine(title));
    }
    Terminal::out(json ? QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)) : text);
    return CommandLine::success;
}

} // namespace pastiva::ListCommand
