#include "app/Application.h"

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "app/LinuxPlatform.h"
#include "app/StartupTrace.h"
#include "app/UnixSignalWatcher.h"
#include "app/cli/Terminal.h"
#include "app/dbus/AutomationService.h"
#include "app/dbus/BusNames.h"
#include "app/dbus/SessionBusWatch.h"
#include "app/manager/ClipboardManager.h"
#include "core/i18n/Translations.h"
#include "core/logging/Logging.h"
#include "core/time/Scheduler.h"
#include "platform/x11/X11DisplayCheck.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <optional>

namespace pastiva::Application {

namespace {

AppDelegate *runningDelegate = nullptr;

// Qt ends the process with exit() when the X connection breaks (at logout, or
// when the server dies), bypassing the event loop's return: the termination
// steps run from here then.
void terminateAtExit()
{
    if (runningDelegate)
        runningDelegate->applicationWillTerminate();
}

enum class Instance { first, other, alone };

// One Pastiva per session: the first owns the bus name; a later one asks it
// to open its popup. Without a session bus there is no one to ask.
Instance claimSession()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(pastivaLog) << "No D-Bus session bus: automation and single-instance checks are unavailable";
        return Instance::alone;
    }
    const auto reply = bus.interface()->registerService(BusNames::service(), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Instance::first;
    const auto reopen = QDBusMessage::createMethodCall(
        BusNames::service(), BusNames::path(), BusNames::interface(), QStringLiteral("Reopen"));
    bus.call(reopen, QDBus::Block, 5000);
    return Instance::other;
}

} // namespace

int run(int argc, char *argv[])
{
    StartupTrace::mark("main");
    QString error;
    // Open until the program's own connections are (see X11DisplayCheck).
    std::optional<x11::X11DisplayCheck> displayCheck;
    const auto session = LinuxPlatform::chooseSession();
    if (session == LinuxPlatform::Session::wayland) {
        // Our windows are ordinary Wayland windows then.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    } else {
        // The clipboard backend speaks X11; under a Wayland session without
        // data control it runs through XWayland, and so do our windows.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        displayCheck.emplace();
        if (!displayCheck->succeeded()) {
            Terminal::error(QStringLiteral("pastiva: %1.\nPastiva needs an X11 desktop session or a Wayland "
                                           "compositor with data control: start it from one, or set DISPLAY to a "
                                           "running X server.\n")
                                .arg(displayCheck->error()));
            return CommandLine::noDisplay;
        }
    }

    // The bus name and the history's lock come before Qt's own start, the
    // longest step of all: a second launch hands over at once, and the
    // database and the keyboard's layout are read on threads of their own
    // while Qt starts.
    const auto instance = claimSession();
    StartupTrace::mark("bus name");
    if (instance == Instance::other)
        return CommandLine::success;
    // Whatever the bus said, one program per history.
    auto places = ClipboardManager::Places::standard();
    const InstanceLock lock(places.database.url());
    if (lock.isHeldElsewhere()) {
        Terminal::error(QStringLiteral("pastiva: %1.\n").arg(lock.error()));
        return CommandLine::failure;
    }
    if (!lock.isHeld())
        qCWarning(pastivaLog).noquote() << lock.error();
    // The threads started now read nothing from the environment, which Qt's
    // start changes (it takes its start-up notification's variable out):
    // each is handed what it needs before it starts.
    places.database.openInBackground();
    LinuxPlatform::readDisplayInBackground(session);
    // On the bus from now on: a call made meanwhile waits for the event loop,
    // which runs once the history is loaded.
    auto automationService = std::make_unique<AutomationService>();
    QDBusConnection::sessionBus().registerObject(
        BusNames::path(), automationService.get(), QDBusConnection::ExportScriptableSlots);
    StartupTrace::mark("instance lock");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pastiva"));
    QApplication::setApplicationVersion(QStringLiteral(PASTIVA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.norvell.Pastiva"));
    QApplication::setQuitOnLastWindowClosed(false);
    installTranslations();
    StartupTrace::mark("Qt application");

    auto platform = LinuxPlatform::create(session, &error);
    displayCheck.reset();
    StartupTrace::mark("platform");
    if (!platform) {
        Terminal::error(QStringLiteral("pastiva: %1.\n").arg(error));
        return CommandLine::noDisplay;
    }

    UnixSignalWatcher unixSignals({SIGINT, SIGTERM, SIGHUP});
    QObject::connect(&unixSignals, &UnixSignalWatcher::received, &application, &QCoreApplication::quit);

    const auto services = platform->services();
    auto manager = ClipboardManager::create(services, std::move(places), Scheduler::main(), &error);
    StartupTrace::mark("storage");
    if (!manager) {
        Terminal::error(QStringLiteral("Cannot load database: %1.\n").arg(error));
        return CommandLine::failure;
    }
    AppDelegate delegate(services, *manager, std::move(automationService));
    delegate.applicationWillFinishLaunching();
    StartupTrace::mark("first half");
    delegate.applicationDidFinishLaunching();
    StartupTrace::mark("second half");
    runningDelegate = &delegate;
    std::atexit(terminateAtExit);
    const SessionBusWatch busWatch;
    qCInfo(pastivaLog) << "Pastiva" << PASTIVA_VERSION << "is running";

    QTimer::singleShot(0, [] { StartupTrace::mark("event loop"); });
    const int status = QApplication::exec();
    delegate.applicationWillTerminate();
    runningDelegate = nullptr;
    return status;
}

} // namespace pastiva::Application
