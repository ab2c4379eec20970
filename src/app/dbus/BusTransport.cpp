#include "app/dbus/BusTransport.h"

#include <QCoreApplication>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pastiva::BusTransport {

namespace {

bool writeAll(int descriptor, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QByteArray readAll(int descriptor)
{
    QByteArray bytes;
    struct stat status { };
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0)
        bytes.reserve(static_cast<qsizetype>(status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer, sizeof buffer, bytes.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return bytes;
        bytes.append(buffer, got);
    }
}

} // namespace

std::optional<QVariant> pack(const QByteArray &bytes, const QDBusConnection &connection, QString *error)
{
    if (bytes.size() <= inlineLimit)
        return QVariant(bytes);
    if (!(connection.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        *error = QCoreApplication::translate("BusTransport", "This item is too large to send over the session bus");
        return std::nullopt;
    }
    const int descriptor = ::memfd_create("pastiva-value", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    const bool written = descriptor >= 0 && writeAll(descriptor, bytes)
        && ::fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
    if (!written) {
        *error = QStringLiteral("Cannot hand this item over: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (descriptor >= 0)
            ::close(descriptor);
        return std::nullopt;
    }
    QDBusUnixFileDescriptor handed;
    handed.giveFileDescriptor(descriptor);
    return QVariant::fromValue(handed);
}

QByteArray unpack(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QDBusUnixFileDescriptor>())
        return value.toByteArray();
    const auto handed = value.value<QDBusUnixFileDescriptor>();
    return handed.isValid() ? readAll(handed.fileDescriptor()) : QByteArray();
}

} // namespace pastiva::BusTransport
