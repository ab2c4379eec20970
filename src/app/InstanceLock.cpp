#include "app/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pastiva {

InstanceLock::InstanceLock(const QString &databasePath)
{
    const QString directory = QFileInfo(databasePath).absolutePath();
    QDir().mkpath(QFileInfo(directory).absolutePath());
    ::mkdir(QFile::encodeName(directory).constData(), 0700);
    const QString path = databasePath + QStringLiteral(".lock");
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        m_error = QCoreApplication::translate("InstanceLock", "Cannot open %1: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        m_heldElsewhere = errno == EWOULDBLOCK;
        m_error = m_heldElsewhere
            ? QCoreApplication::translate("InstanceLock", "Another Pastiva is already recording into %1")
                  .arg(databasePath)
            : QCoreApplication::translate("InstanceLock", "Cannot lock %1: %2")
                  .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(descriptor);
        return;
    }
    m_descriptor = descriptor;
}

InstanceLock::~InstanceLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace pastiva
