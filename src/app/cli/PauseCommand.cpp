/*
 * Turns the pause and resume subcommands into one bus call each and prints a sentence about the
 * outcome. Arguments are checked first, so a bad command line never reaches the bus. When the call
 * fails, PastivaClient has already printed why, and the commands only pass on the exit status it
 * set.
 */
#include "app/CommandLine.h"
#include "app/cli/AutomationCommands.h"
#include "app/cli/PastivaClient.h"
#include "app/cli/Terminal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace pastiva {

int PauseCommand::run(const QStringList &arguments)
{
    const auto usage = [] {
        Terminal::error(QCoreApplication::translate("CommandLine", "Usage: pastiva pause [MINUTES]") + u'\n');
        return CommandLine::usageError;
    };
    if (arguments.size() > 1)
        return usage();
    int minutes = 0; // until resumed
    if (!arguments.isEmpty()) {
        const auto number = PastivaClient::number(arguments[0]);
        if (!number)
            return CommandLine::usageError;
        // The running program refuses a pause longer than it keeps one.
        if (*number < 1) {
            // Zero has to be refused here: on the bus it means a pause until resumed, so a typed
            // "0" would otherwise start one without an end.
            Terminal::error(QCoreApplication::translate("CommandLine", "pastiva: MINUTES is at least 1") + u'\n');
            return usage();
        }
        minutes = *number;
    }
    int status = CommandLine::success;
    const auto reply = PastivaClient().call(QStringLiteral("Pause"), {minutes}, &status);
    if (!reply)
        return status;
    // A pause without an end comes back as an empty string, which parses to an invalid date and so
    // selects the second message. A valid end is converted to local time before it is shown.
    const auto end = QDateTime::fromString(reply->arguments().value(0).toString(), Qt::ISODate);
    Terminal::out((end.isValid() ? QCoreApplication::translate("CommandLine", "Recording paused until %1")
                                       .arg(QLocale().toString(end.toLocalTime(), QLocale::ShortFormat))
                                 : QCoreApplication::translate(
                                     "CommandLine", "Recording paused until you resume it (pastiva resume)"))
        + u'\n');
    return CommandLine::success;
}

int ResumeCommand::run(const QStringList &arguments)
{
    if (!arguments.isEmpty()) {
        Terminal::error(QCoreApplication::translate("CommandLine", "Usage: pastiva resume") + u'\n');
        return CommandLine::usageError;
    }
    int status = CommandLine::success;
    if (!PastivaClient().call(QStringLiteral("Resume"), {}, &status))
        return status;
    Terminal::out(QCoreApplication::translate("CommandLine", "Recording resumed") + u'\n');
    return CommandLine::success;
}

} // namespace pastiva
