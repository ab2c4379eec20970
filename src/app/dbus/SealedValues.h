#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pastiva::SealedValues {

// A read-only descriptor of a sealed memory file holding `bytes`, for one
// reply; none, with the reason in `error`, when it cannot be made. Asked
// again for the same bytes while they are still kept, it opens the same
// memory file anew rather than filling another: a client that asks for an
// item again and again, and never reads the replies, holds one copy of it,
// not one a reply. Each descriptor has an offset of its own, so two readers
// of one file never move each other's. A file is kept for a minute after
// it was last handed out, and at most `keptBytes` of them at once. Safe from
// any thread.
std::optional<int> share(const QByteArray &bytes, QString *error);

constexpr qint64 keptBytes = 512LL * 1024 * 1024;

} // namespace pastiva::SealedValues
