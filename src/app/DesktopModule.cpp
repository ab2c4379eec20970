#include "app/DesktopModule.h"

#include "app/CommandLine.h"

#include <QDBusConnection>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

namespace pastiva::DesktopModule {

namespace {

// The module is found from the program's own place, so that an installation
// under any prefix, or a staging folder, finds its own.
std::filesystem::path modulePath()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return program.parent_path() / PASTIVA_DESKTOP_MODULE;
}

using Entry = int (*)(int, char **);

// The module's entry; none, said on the terminal, when it cannot be loaded.
Entry load()
{
    const auto path = modulePath();
    // The module's own link flags decide when its symbols are bound.
    void *module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, "pastiva_desktop_main")) : nullptr;
    if (!entry)
        std::fprintf(stderr, "pastiva: cannot load %s: %s\n", path.c_str(), ::dlerror());
    // Never unloaded: exit handlers and Qt's own statics live in it.
    return entry;
}

} // namespace

int run(int argc, char *argv[])
{
    const auto entry = load();
    return entry ? entry(argc, argv) : CommandLine::failure;
}

int runManager(int argc, char *argv[])
{
    // Loading the module is the dynamic loader's work on this thread; the
    // bus connection is waiting on the bus daemon: the two overlap.
    std::thread connecting([] { (void)QDBusConnection::sessionBus(); });
    const auto entry = load();
    connecting.join();
    return entry ? entry(argc, argv) : CommandLine::failure;
}

} // namespace pastiva::DesktopModule
