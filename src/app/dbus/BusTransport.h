#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>

#include <optional>

// How large values leave the program over the session bus. A message may not
// exceed 128 MiB (and arrays 64 MiB); a reply that does gets its sender
// dropped from the bus. Values above inlineLimit therefore travel as a file
// descriptor of a sealed memory file that only the caller receives: nothing
// of them touches the disk or another process.
namespace pastiva::BusTransport {

constexpr qsizetype inlineLimit = 1024 * 1024;

// What to put into a reply for `text`: the text itself, or a descriptor
// (D-Bus type h) of its UTF-8. None when it cannot be sent, with the reason.
std::optional<QVariant> pack(const QString &text, const QDBusConnection &connection, QString *error);

// The text of a value as pack() gave it: a descriptor is read whole.
QVariant unpack(const QVariant &value);

} // namespace pastiva::BusTransport
