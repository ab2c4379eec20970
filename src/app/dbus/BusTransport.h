#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>

#include <optional>

// How large values leave the program over the session bus. A message may not
// exceed 128 MiB (and arrays 64 MiB); a reply that does gets its sender
// dropped from the bus. Values above inlineLimit therefore travel as a file
// descriptor of a sealed memory file that only the caller receives: nothing
// of them touches the disk or another process (see SealedValues for how
// repeated answers share one file).
namespace pastiva::BusTransport {

constexpr qsizetype inlineLimit = 1024 * 1024;

// What to put into a reply for `bytes` (a text's UTF-8, or raw bytes): the
// bytes themselves (D-Bus type ay: a string would end at the first NUL), or a
// descriptor (type h) of them. None when they cannot be sent, with the reason.
std::optional<QVariant> pack(const QByteArray &bytes, const QDBusConnection &connection, QString *error);

// The bytes of a value as pack() gave it: a descriptor is read whole.
QByteArray unpack(const QVariant &value);

} // namespace pastiva::BusTransport
