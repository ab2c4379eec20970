#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The file an item names as its image. The name comes from the clipboard, so
// from any program: it may be a FIFO that never opens, a device that never
// ends, or far too large.
namespace pastiva::ImageFile {

// Larger files are no image: no picture a clipboard carries comes near it.
constexpr qint64 maximumBytes = 64 * 1024 * 1024;

// The bytes of the regular file at `path` (a link to one counts), none for
// anything else, for a file larger than maximumBytes or when reading fails.
// Never blocks on a FIFO or device. Not for the main thread: a slow disk or a
// network mount can still take its time.
std::optional<QByteArray> read(const QString &path);

} // namespace pastiva::ImageFile
