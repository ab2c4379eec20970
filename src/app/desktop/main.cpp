// The entry of the desktop module (see DesktopModule.h): the clipboard
// manager, and the commands that read the settings file.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/cli/AutomationCommands.h"
#include "app/cli/DefaultsCommand.h"
#include "core/storage/FreedMemory.h"

#include <QCoreApplication>
#include <QStringList>

extern "C" __attribute__((visibility("default"))) int pastiva_desktop_main(int argc, char *argv[])
{
    using namespace pastiva;
    if (argc < 2) {
        FreedMemory::mapLargeBlocksApart();
        return Application::run(argc, argv);
    }
    QCoreApplication application(argc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.first() == u"defaults")
        return DefaultsCommand::run(arguments.mid(1));
    if (arguments.first() == u"clear")
        return ClearCommand::run(arguments.mid(1));
    return CommandLine::usageError;
}
