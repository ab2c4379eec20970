/*
 * Creates directories and files for the user alone, with plain POSIX calls. Each function sets
 * error only when it fails, and then without a null check, so callers must pass a string.
 * replaceFile() swaps in a whole new file, while openFile() hands out a descriptor the caller has
 * to close.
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

// Reads errno, so call it before anything else can overwrite it.
QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool isLink(const QByteArray &path)
{
    struct stat info { };
    return ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode);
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
    // Parents come first: for /a/b/c with only /a there, the calls recurse up to /a, then make
    // /a/b and /a/b/c. The root is its own parent, which ends the recursion.
    const auto parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !makeDirectory(parent, error))
        return false;
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("Cannot create the directory %1: %2").arg(absolute, reason());
        return false;
    }
    return true;
}

bool replaceFile(const QString &path, const QByteArray &data, QString *error)
{
    // In the same folder, so that rename() stays within one file system; mkostemp() fills in the
    // Xs in place.
    QByteArray temporary = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // created 0600
    if (fd < 0) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason());
        return false;
    }
    qsizetype written = 0;
    bool ok = true;
    while (ok && written < data.size()) {
        // write() may take only part of the data, so the next round goes on from written. A result
        // of 0 counts as failure, or the loop might never end.
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        written += ok ? n : 0;
    }
    // Flushed before the rename, so that a crash does not leave path naming a file whose data
    // never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close() may change errno, which the message below needs.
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

int openFile(const QString &path, QString *error)
{
    const auto encoded = QFile::encodeName(path);
    // O_NOFOLLOW makes open() fail with ELOOP on a link at the end of the path. Too many links on
    // the way give ELOOP too, hence the isLink() check before anything is removed.
    int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    // A link found in the file's place goes, whatever it points to.
    if (fd < 0 && errno == ELOOP && isLink(encoded) && ::unlink(encoded.constData()) == 0)
        fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        *error = QStringLiteral("Cannot open %1: %2").arg(path, reason());
        return -1;
    }
    // Asks the open descriptor, not the name, which could point to something else by now.
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = QStringLiteral("Cannot open %1: it is not a plain file").arg(path);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace pastiva::PrivateFiles
