#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>

namespace pastiva::test {

// The unprivileged user a desktop under test runs as when the tests run as
// root: compositors and the Shell refuse root, or would hand it on.
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

// For QProcess::setChildProcessModifier: the child ends with the test that
// started it (a crashed test must leave no desktop behind), and runs as
// nobody when the test runs as root.
inline std::function<void()> childOfTheTest()
{
    const bool root = ::geteuid() == 0;
    return [root] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0))
            std::_Exit(127);
    };
}

// A new folder for a desktop under test, under /tmp rather than the test's
// temporary home, which nobody cannot enter; empty when it cannot be made.
inline QString desktopFolder(const char *name)
{
    QByteArray folder = QByteArray("/tmp/pastiva-") + name + "-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return {};
    return QString::fromLocal8Bit(folder);
}

// Hands a file of the desktop under test to the user it runs as: nobody, when
// the tests run as root.
inline bool handToTheDesktop(const QString &path)
{
    return ::geteuid() != 0 || ::chown(QFile::encodeName(path).constData(), nobody, nogroup) == 0;
}

} // namespace pastiva::test
