/*
 * Takes an exclusive lock on a file named after the database and keeps it for the object's
 * lifetime. The constructor makes the folder, opens the file, locks it, then checks that the path
 * still names the locked file. The open descriptor is both the lock and the sign that it is held.
 */
#include "app/InstanceLock.h"

#include "files/PrivateFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pastiva {

namespace {

// Whether `descriptor` is still the file at `path`: another Pastiva may have
// replaced a link there between our opening and our locking.
bool isFileAt(int descriptor, const QString &path)
{
    // Device and inode together identify a file. lstat does not follow a link, so a link at the
    // path never matches its target.
    struct stat held { };
    struct stat named { };
    return ::fstat(descriptor, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

InstanceLock::InstanceLock(const QString &databasePath)
{
    const QString directory = QFileInfo(databasePath).absolutePath();
    if (!PrivateFiles::makeDirectory(directory, &m_error))
        return;
    const QString path = databasePath + QStringLiteral(".lock");
    for (int attempt = 0; attempt < 3 && !isHeld(); ++attempt) {
        m_error.clear();
        const int descriptor = PrivateFiles::openFile(path, &m_error);
        if (descriptor < 0)
            return;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            // errno is read before close(), which may change it.
            m_error = errno == EWOULDBLOCK
                ? QCoreApplication::translate("InstanceLock", "Another Pastiva is already recording into %1")
                      .arg(databasePath)
                : QCoreApplication::translate("InstanceLock", "Cannot lock %1: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(descriptor);
            return;
        }
        // A lock on a file no longer at the path would keep nobody out, so it is dropped and the
        // new file tried.
        if (isFileAt(descriptor, path))
            m_descriptor = descriptor;
        else
            ::close(descriptor);
    }
    if (!isHeld())
        m_error = QCoreApplication::translate("InstanceLock", "Cannot lock %1: it keeps being replaced").arg(path);
}

InstanceLock::~InstanceLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace pastiva
