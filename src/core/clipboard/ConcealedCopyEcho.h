#pragma once

#include "platform/Pasteboard.h"

#include <QByteArray>
#include <QList>

namespace pastiva {

// A password manager's concealed copy can come back unmarked: when its
// program quits, a clipboard keeper (GNOME's compositor is one) takes the
// clipboard over with a copy of the same bytes but without the mark, which
// to us is a new copy. So the last concealed copy's contents are remembered,
// as digests under a key made at start and held in memory only (never its
// bytes), and a copy that follows it directly, with no other copy between,
// and holds nothing but what the concealed one held, is its echo: concealed
// as well.
class ConcealedCopyEcho final {
public:
    ConcealedCopyEcho();

    // Hears of every change, in order; answers whether `snapshot` is the echo
    // of the concealed copy just before it (or of that one's echo).
    bool isEcho(const PasteboardSnapshot &snapshot);

private:
    QByteArray digest(const PasteboardEntry &entry) const;

    QByteArray m_key;
    // Of every entry of the last concealed copy; empty once another copy came.
    QList<QByteArray> m_concealed;
};

} // namespace pastiva
