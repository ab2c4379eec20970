/*
 * Runs the subcommands that act on one numbered history item. Both go through one helper, which
 * checks the argument count, parses the number, makes the call and answers the exit status.
 * Selecting also prints the title from the reply, while deleting succeeds silently.
 */
#include "app/CommandLine.h"
#include "app/cli/AutomationCommands.h"
#include "app/cli/PastivaClient.h"
#include "app/cli/Terminal.h"

#include <QCoreApplication>

namespace pastiva {

namespace {

// The actions that take one NUMBER and call one method with it.
int callWithNumber(const QStringList &arguments, const QString &method, const QString &usage, QString *result)
{
    if (arguments.size() != 1) {
        Terminal::error(usage);
        return CommandLine::usageError;
    }
    const auto number = PastivaClient::number(arguments[0]);
    if (!number)
        return CommandLine::usageError;
    int status = CommandLine::success;
    const auto reply = PastivaClient().call(method, {*number}, &status);
    // Delete passes a null `result`, as its reply carries nothing to read. If a reply had no first
    // argument, value(0) would give an invalid variant and the title would be empty.
    if (reply && result)
        *result = reply->arguments().value(0).toString();
    return reply ? CommandLine::success : status;
}

} // namespace

int SelectCommand::run(const QStringList &arguments)
{
    QString title;
    const int status = callWithNumber(arguments, QStringLiteral("Select"),
        QCoreApplication::translate("CommandLine", "Usage: pastiva select NUMBER") + u'\n', &title);
    if (status == CommandLine::success)
        Terminal::out(title + u'\n');
    return status;
}

int DeleteCommand::run(const QStringList &arguments)
{
    return callWithNumber(arguments, QStringLiteral("Delete"),
        QCoreApplication::translate("CommandLine", "Usage: pastiva delete NUMBER") + u'\n', nullptr);
}

} // namespace pastiva
