#include "app/Application.h"

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "app/LinuxPlatform.h"
#include "app/StartupTrace.h"
#include "app/UnixSignalWatcher.h"
#include "app/cli/Terminal.h"
#include "app/dbus/AutomationService.h"
#include "app/dbus/BusNameOwner.h"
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

// A phase that ends the start answers the program's exit status.
using Outcome = std::optional<int>;
constexpr Outcome goOn = std::nullopt;

// What the phases before Qt's start hand to those after it. Lives until the
// program ends, past the Qt application.
struct EarlyStart {
    LinuxPlatform::Session session = LinuxPlatform::Session::x11;
    // Open until the program's own connections are (see X11DisplayCheck).
    std::optional<x11::X11DisplayCheck> displayCheck;
    ClipboardManager::Places places = ClipboardManager::Places::standard();
    std::optional<InstanceLock> lock;
    LinuxPlatform::DisplayReading display;
    std::unique_ptr<AutomationService> automationService;
};

// Decides the session (Wayland with data control, X11 otherwise) and with it
// Qt's platform, which must be set before Qt starts.
Outcome chooseDisplay(EarlyStart &start)
{
    start.session = LinuxPlatform::chooseSession();
    if (start.session == LinuxPlatform::Session::wayland) {
        // Our windows are ordinary Wayland windows then.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "wayland;xcb");
        return goOn;
    }
    // The clipboard backend speaks X11; under a Wayland session without data
    // control it runs through XWayland, and so do our windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    start.displayCheck.emplace();
    if (start.displayCheck->succeeded())
        return goOn;
    Terminal::error(QStringLiteral("pastiva: %1.\nPastiva needs an X11 desktop session or a Wayland compositor with "
                                   "data control: start it from one, or set DISPLAY to a running X server.\n")
                        .arg(start.displayCheck->error()));
    return CommandLine::noDisplay;
}

enum class Instance { first, other, alone, blocked };

// How long a running Pastiva may take to answer the second one started.
constexpr int reopenTimeout = 5000;

// One Pastiva per session: the first owns the bus name; a later one asks it
// to open its popup. Without a session bus there is no one to ask. A holder
// of the name that does not answer (another program squatting on it, or a
// Pastiva that hangs) leaves the session without a clipboard manager: that is
// said, naming the holder, and is not a success.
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
    const auto answer = bus.call(reopen, QDBus::Block, reopenTimeout);
    if (answer.type() == QDBusMessage::ReplyMessage)
        return Instance::other;
    Terminal::error(QCoreApplication::translate("Application",
                        "pastiva: the session bus name %1 is held by %2, which does not answer as Pastiva. "
                        "End that program, then start Pastiva again.")
                        .arg(BusNames::service(), BusNameOwner::describe(bus, BusNames::service()))
        + u'\n');
    return Instance::blocked;
}

// Whatever the bus said, one program per history: without the lock no other
// recorder could be kept out, so none starts.
Outcome lockHistory(EarlyStart &start)
{
    start.lock.emplace(start.places.database.url());
    if (start.lock->isHeld())
        return goOn;
    Terminal::error(QStringLiteral("pastiva: %1.\n").arg(start.lock->error()));
    return CommandLine::failure;
}

// The database file and what the display's backends need are read on threads
// of their own while Qt starts. Those threads read nothing from the
// environment, which Qt's start changes (it takes its start-up
// notification's variable out): each is handed what it needs before it starts.
void readInBackground(EarlyStart &start)
{
    start.places.database.openInBackground();
    start.display = LinuxPlatform::readDisplayInBackground(start.session);
}

// On the bus from now on: a call made meanwhile waits for the event loop,
// which runs once the history is loaded.
void publishAutomation(EarlyStart &start)
{
    start.automationService = std::make_unique<AutomationService>();
    QDBusConnection::sessionBus().registerObject(
        BusNames::path(), start.automationService.get(), QDBusConnection::ExportScriptableSlots);
}

void setUpQt()
{
    QApplication::setApplicationName(QStringLiteral("Pastiva"));
    QApplication::setApplicationVersion(QStringLiteral(PASTIVA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.norvell.Pastiva"));
    QApplication::setQuitOnLastWindowClosed(false);
    installTranslations();
}

// Runs the event loop, and the termination steps once, however the program
// ends: by quitting, a signal, or Qt's exit when the X connection breaks.
int runUntilQuit(AppDelegate &delegate)
{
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

} // namespace

int run(int argc, char *argv[])
{
    StartupTrace::mark("main");
    // Before Qt's own start, the longest step of all: a second launch hands
    // over at once, and what takes long to read is read meanwhile.
    EarlyStart start;
    if (const auto status = chooseDisplay(start))
        return *status;
    // The object is there before the name: a second Pastiva started at once
    // finds it to ask, and a call made meanwhile waits for the event loop.
    publishAutomation(start);
    StartupTrace::mark("automation on the bus");
    const auto instance = claimSession();
    if (instance == Instance::other)
        return CommandLine::success;
    if (instance == Instance::blocked)
        return CommandLine::failure;
    StartupTrace::mark("bus name");
    if (const auto status = lockHistory(start))
        return *status;
    StartupTrace::mark("instance lock");
    readInBackground(start);

    QApplication application(argc, argv);
    setUpQt();
    StartupTrace::mark("Qt application");

    // The desktop's backends, the clipboard manager over them, its windows
    // and capture, then the history that automation answers from.
    QString error;
    auto platform = LinuxPlatform::create(start.session, &error, std::move(start.display));
    start.displayCheck.reset();
    StartupTrace::mark("platform");
    if (!platform) {
        Terminal::error(QStringLiteral("pastiva: %1.\n").arg(error));
        return CommandLine::noDisplay;
    }
    UnixSignalWatcher unixSignals({SIGINT, SIGTERM, SIGHUP});
    QObject::connect(&unixSignals, &UnixSignalWatcher::received, &application, &QCoreApplication::quit);

    const auto services = platform->services();
    const auto manager = ClipboardManager::create(services, std::move(start.places), Scheduler::main(), &error);
    StartupTrace::mark("storage");
    if (!manager) {
        Terminal::error(QCoreApplication::translate("Application", "Cannot load database: %1.").arg(error) + u'\n');
        return CommandLine::failure;
    }
    AppDelegate delegate(services, *manager, std::move(start.automationService));
    delegate.applicationWillFinishLaunching();
    StartupTrace::mark("windows and capture");
    delegate.applicationDidFinishLaunching();
    StartupTrace::mark("history and automation");

    return runUntilQuit(delegate);
}

} // namespace pastiva::Application
