// Holds Pastiva's session bus name and never answers, as a hung or hostile
// program would: an object at Pastiva's path takes every call to the main
// thread, which sleeps. Prints "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <unistd.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QObject silent;
    auto bus = QDBusConnection::sessionBus();
    bus.registerObject(QStringLiteral("/com/norvell/Pastiva"), &silent, QDBusConnection::ExportAllContents);
    if (!bus.registerService(QStringLiteral("com.norvell.Pastiva")))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
