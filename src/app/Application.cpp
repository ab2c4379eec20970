#include "app/Application.h"

#include "app/CommandLine.h"
#include "app/UnixSignalWatcher.h"
#include "app/cli/Terminal.h"
#include "core/i18n/Translations.h"
#include "core/logging/Logging.h"
#include "core/settings/Defaults.h"
#include "platform/x11/X11Display.h"

#include <QApplication>

#include <csignal>

namespace pastiva::Application {

int run(int argc, char *argv[])
{
    // The clipboard backend speaks X11; under a Wayland session it runs
    // through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QString error;
    if (!x11::canConnectToDisplay(&error)) {
        Terminal::error(QStringLiteral("pastiva: %1.\nPastiva needs an X11 desktop session: start it from one, "
                                       "or set DISPLAY to a running X server.\n")
                            .arg(error));
        return CommandLine::noDisplay;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pastiva"));
    QApplication::setApplicationVersion(QStringLiteral(PASTIVA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.norvell.Pastiva"));
    QApplication::setQuitOnLastWindowClosed(false);
    installTranslations();

    UnixSignalWatcher unixSignals({SIGINT, SIGTERM, SIGHUP});
    QObject::connect(&unixSignals, &UnixSignalWatcher::received, &application, &QCoreApplication::quit);

    Defaults::shared();
    qCInfo(pastivaLog) << "Pastiva" << PASTIVA_VERSION << "is running";
    return QApplication::exec();
}

} // namespace pastiva::Application
