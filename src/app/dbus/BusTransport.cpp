/*
 * Packs a value for a bus reply and unpacks it on the other side. Small values stay inline; larger
 * ones go into a shared memory file whose descriptor is sent instead. unpack() tells the two apart
 * by the variant's type, so callers need not know the size.
 */
#include "app/dbus/BusTransport.h"

#include "app/dbus/SealedValues.h"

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

QByteArray readAll(int descriptor)
{
    QByteArray bytes;
    struct stat status { };
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0)
        bytes.reserve(static_cast<qsizetype>(status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        // Reads from an explicit offset, the count of bytes so far, and so neither depends on the
        // descriptor's own position nor moves it.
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
    // Exactly 1 MiB still goes inline; one byte more takes the descriptor.
    if (bytes.size() <= inlineLimit)
        return QVariant(bytes);
    if (!(connection.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        *error = QCoreApplication::translate("BusTransport", "This item is too large to send over the session bus");
        return std::nullopt;
    }
    const auto descriptor = SealedValues::share(bytes, error);
    if (!descriptor)
        return std::nullopt;
    QDBusUnixFileDescriptor handed;
    // Hands over ownership without duplicating, so the descriptor must not be closed here as well.
    handed.giveFileDescriptor(*descriptor);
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
