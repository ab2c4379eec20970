// Preloaded into the program by a test: notes every read of the environment
// made by a thread other than the main one while the program's start may
// still change the environment, from its own choice of Qt's platform
// (setenv of QT_QPA_PLATFORM) to Qt taking out the start-up notification's
// variable (unsetenv of DESKTOP_STARTUP_ID). glibc's getenv takes no lock
// against setenv and unsetenv, so such a read can miss a variable or read a
// freed array. Qt's own reads (qgetenv and its kin, from Qt Core) take the
// lock Qt's changes take, and are not noted.
//
// The file named by PASTIVA_TEST_ENVIRONMENT_READS gets one line per noted
// read ("getenv NAME"), and "closed" once Qt has made its change.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

using Read = char *(*)(const char *);
using Set = int (*)(const char *, const char *, int);
using Unset = int (*)(const char *);

int report = -1;
std::atomic<bool> changing{false};
thread_local bool inside = false;

template <typename Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool onMainThread()
{
    return ::gettid() == ::getpid();
}

bool fromQtCore(const void *caller)
{
    Dl_info info{};
    return ::dladdr(caller, &info) != 0 && info.dli_fname && std::strstr(info.dli_fname, "libQt6Core");
}

void say(const char *text)
{
    if (report < 0)
        return;
    [[maybe_unused]] const auto written = ::write(report, text, std::strlen(text));
}

void note(const char *function, const char *name, const void *caller)
{
    if (inside || !changing || onMainThread() || fromQtCore(caller))
        return;
    inside = true;
    char line[256];
    std::snprintf(line, sizeof line, "%s %s\n", function, name ? name : "");
    say(line);
    inside = false;
}

__attribute__((constructor)) void openReport()
{
    static const Read getenvFunction = real<Read>("getenv");
    if (const char *path = getenvFunction("PASTIVA_TEST_ENVIRONMENT_READS"))
        report = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) char *getenv(const char *name)
{
    static const Read function = real<Read>("getenv");
    note("getenv", name, __builtin_return_address(0));
    return function(name);
}

__attribute__((visibility("default"))) char *secure_getenv(const char *name)
{
    static const Read function = real<Read>("secure_getenv");
    note("secure_getenv", name, __builtin_return_address(0));
    return function(name);
}

__attribute__((visibility("default"))) int setenv(const char *name, const char *value, int overwrite)
{
    static const Set function = real<Set>("setenv");
    if (onMainThread() && std::strcmp(name, "QT_QPA_PLATFORM") == 0)
        changing = true;
    return function(name, value, overwrite);
}

__attribute__((visibility("default"))) int unsetenv(const char *name)
{
    static const Unset function = real<Unset>("unsetenv");
    const int result = function(name);
    if (changing && onMainThread() && std::strcmp(name, "DESKTOP_STARTUP_ID") == 0) {
        changing = false;
        say("closed\n");
    }
    return result;
}
}
