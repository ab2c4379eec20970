#include "app/CommandLine.h"
#include "app/cli/AutomationCommands.h"
#include "app/cli/PastivaClient.h"
#include "app/cli/Terminal.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cstdio>

namespace pastiva::ClearCommand {

namespace {

// Asks on the terminal; without one, only --yes confirms. A user who turned
// the question off is not asked.
bool confirmed(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--yes")))
        return true;
    if (Defaults(Defaults::standardDirectory(), Defaults::BrokenFile::keep).value(Keys::suppressClearAlert))
        return true;
    if (!::isatty(STDIN_FILENO)) {
        Terminal::error(QCoreApplication::translate(
                            "CommandLine", "pastiva: not clearing the history without confirmation (use --yes)")
            + u'\n');
        return false;
    }
    //: The answer is read as y (yes) or not, whatever the language.
    Terminal::error(
        QCoreApplication::translate("CommandLine", "Clear the clipboard history? Pinned items are kept. [y/N]") + u' ');
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin))
        return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

} // namespace

int run(const QStringList &arguments)
{
    if (!arguments.isEmpty() && arguments != QStringList{QStringLiteral("--yes")}) {
        Terminal::error(QCoreApplication::translate("CommandLine", "Usage: pastiva clear [--yes]") + u'\n');
        return CommandLine::usageError;
    }
    if (!confirmed(arguments))
        return CommandLine::failure;
    int status = CommandLine::success;
    return PastivaClient().call(QStringLiteral("Clear"), {true}, &status) ? CommandLine::success : status;
}

} // namespace pastiva::ClearCommand
