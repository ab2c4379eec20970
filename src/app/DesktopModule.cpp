#include "app/DesktopModule.h"

#include "app/CommandLine.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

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

} // namespace

int run(int argc, char *argv[])
{
    const auto path = modulePath();
    // The module's own link flags decide when its symbols are bound.
    void *module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    using Entry = int (*)(int, char **);
    auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, "pastiva_desktop_main")) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "pastiva: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return CommandLine::failure;
    }
    // Never unloaded: exit handlers and Qt's own statics live in it.
    return entry(argc, argv);
}

} // namespace pastiva::DesktopModule
