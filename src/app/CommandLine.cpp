/*
 * Picks what a launch does from the first argument alone. No argument leads to the clipboard
 * manager in the desktop module, help and version are answered on the spot, settings commands go
 * to the desktop module, and the remaining commands run in this process under a bare Qt core
 * application. Each path returns the process's exit status, and a name that matches nothing gets
 * the usage text and a status of its own.
 */
#include "app/CommandLine.h"

#include "app/DesktopModule.h"
#include "app/cli/AutomationCommands.h"
#include "app/cli/Terminal.h"

#include <QCoreApplication>
#include <QStringList>

namespace pastiva::CommandLine {

namespace {

// The help, also shown after an unknown command.
const char *const usage = QT_TRANSLATE_NOOP("CommandLine",
    "Usage: pastiva [COMMAND]\n"
    "\n"
    "Without a command, starts the clipboard manager on the current X display.\n"
    "\n"
    "Commands:\n"
    "  defaults read [KEY]        print a setting, or every setting as JSON\n"
    "  defaults write KEY VALUE   change a setting (VALUE in the setting's type)\n"
    "  defaults delete KEY        return a setting to its default\n"
    "\n"
    "  list [--json]              the items as the popup shows them, numbered from 1\n"
    "                             (pins too), each with its shortcut in the popup\n"
    "  get [--selected | NUMBER]  an item's contents as JSON (the selected one by default);\n"
    "                             \"file\" is its first file, \"files\" all of them in order\n"
    "  select NUMBER              copy (or paste, as set) an item; prints its title\n"
    "  delete NUMBER              delete an item\n"
    "  clear [--yes]              delete every unpinned item, after asking\n"
    "  pause [MINUTES]            stop recording copies for MINUTES, or until resumed\n"
    "  resume                     record copies again\n"
    "\n"
    "NUMBER is the number `list` shows first on the item's line, which counts the\n"
    "pins: it is not the digit of the popup's Ctrl+1 to Ctrl+0, which count the\n"
    "unpinned items only.\n"
    "\n"
    "Options:\n"
    "  -h, --help                 show this help\n"
    "  --version                  show the version\n");

} // namespace

int run(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // An empty argument still counts as one: `pastiva ""` does not start the manager but ends as
    // an unknown command.
    if (arguments.isEmpty())
        return DesktopModule::runManager(argc, argv);

    const auto command = arguments.first();
    // Only the first argument is compared, so in `pastiva list --help` the option is left to the
    // list command.
    if (command == u"-h" || command == u"--help") {
        Terminal::out(QCoreApplication::translate("CommandLine", usage));
        return success;
    }
    if (command == u"--version") {
        // PASTIVA_VERSION has to be a string literal, since the compiler joins it to the text on
        // either side.
        Terminal::out(QStringLiteral("pastiva " PASTIVA_VERSION "\n"));
        return success;
    }
    // These read the settings file, which takes the desktop module.
    if (command == u"defaults" || command == u"clear")
        return DesktopModule::run(argc, argv);
    using Handler = int (*)(const QStringList &);
    const std::pair<const char16_t *, Handler> commands[] = {
        {u"list", ListCommand::run},
        {u"get", GetCommand::run},
        {u"select", SelectCommand::run},
        {u"delete", DeleteCommand::run},
        {u"pause", PauseCommand::run},
        {u"resume", ResumeCommand::run},
    };
    for (const auto &[name, handler] : commands) {
        if (command == QStringView(name)) {
            // Built only once a name has matched, and alive until the handler returns. The handler
            // gets the arguments after the command: `pastiva delete 3` calls DeleteCommand::run
            // with just "3".
            QCoreApplication application(argc, argv);
            return handler(arguments.mid(1));
        }
    }
    Terminal::error(QCoreApplication::translate("CommandLine", "pastiva: unknown command \"%1\"").arg(command) + u'\n'
        + QCoreApplication::translate("CommandLine", usage));
    return usageError;
}

} // namespace pastiva::CommandLine
