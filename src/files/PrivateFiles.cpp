/*
 * Creates private folders and replaces files atomically through POSIX calls, reporting failure as
 * false plus a message built from errno. `error` must not be null, as it is written without a
 * check.
 */
#include "files/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pastiva::PrivateFiles {

namespace {

QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool makeDirectory(const QString &path, QString *error)
{
    const auto absolute = QFileInfo(path).absoluteFilePath();
    const auto encoded = QFile::encodeName(absolute);
    struct stat info { };
    if (::stat(encoded.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        *error = QStringLiteral("Cannot create the directory %1: it is a file").arg(absolute);
        return false;
    }
    // Parents come first: for /a/b/c with only /a present, the calls go down to /a, then create b,
    // then c. The root is its own parent, which ends the recursion.
    const auto parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !makeDirectory(parent, error))
        return false;
    // EEXIST is let through so that two processes creating the same folder at once both succeed.
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("Cannot create the directory %1: %2").arg(absolute, reason());
        return false;
    }
    return true;
}

bool replaceFile(const QString &path, const QByteArray &data, QString *error)
{
    // mkostemp() writes the name it chose over the X's in this buffer, which rename() and unlink()
    // use later.
    QByteArray temporary = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // created 0600
    if (fd < 0) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason());
        return false;
    }
    qsizetype written = 0;
    bool ok = true;
    // write() may take only part of the data, so the loop goes on from `written`; an interrupted
    // call is repeated.
    while (ok && written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        written += ok ? n : 0;
    }
    // The data is flushed before the rename, so the name does not point to contents still
    // unwritten after a crash.
    ok = ok && ::fsync(fd) == 0;
    // close() may change errno, which reason() still needs.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    // rename() replaces the name itself: a link there goes, its target stays.
    if (!ok || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason());
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace pastiva::PrivateFiles
