/*
 * Recognises a concealed copy that returns without its mark by comparing keyed digests of its
 * entries. A marked snapshot replaces the remembered digests; an unmarked one is tested against
 * them and, unless it matches, wipes them, so snapshots must arrive in order.
 */
#include "core/clipboard/ConcealedCopyEcho.h"

#include "platform/PasteboardType.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <array>

namespace pastiva {

ConcealedCopyEcho::ConcealedCopyEcho()
{
    std::array<quint32, 8> key{};
    QRandomGenerator::system()->fillRange(key.data(), key.size());
    m_key = QByteArray(reinterpret_cast<const char *>(key.data()), sizeof key);
}

QByteArray ConcealedCopyEcho::digest(const PasteboardEntry &entry) const
{
    QMessageAuthenticationCode code(QCryptographicHash::Sha256, m_key);
    code.addData(entry.type.toUtf8());
    // The zero byte divides type from data: without it, type "ab" with data "c" would hash the
    // same as type "a" with data "bc".
    code.addData("\0", 1);
    if (entry.data)
        code.addData(*entry.data);
    return code.result();
}

bool ConcealedCopyEcho::isEcho(const PasteboardSnapshot &snapshot)
{
    if (snapshot.types().contains(PasteboardType::concealed())) {
        m_concealed.clear();
        for (const auto &item : snapshot.items) {
            for (const auto &entry : item.entries)
                m_concealed << digest(entry);
        }
        return false;
    }
    if (m_concealed.isEmpty())
        return false;
    bool held = false;
    bool echo = true;
    for (const auto &item : snapshot.items) {
        for (const auto &entry : item.entries) {
            if (!entry.data)
                continue; // nothing of it would be kept
            held = true;
            echo = echo && m_concealed.contains(digest(entry));
        }
    }
    // A match keeps the digests, so a second echo is recognised too; a snapshot without data is no
    // echo.
    if (held && echo)
        return true;
    m_concealed.clear();
    return false;
}

} // namespace pastiva
