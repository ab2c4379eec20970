#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

namespace pastiva {

// Seals what the history keeps (titles and content bytes) with one 256-bit
// key: XChaCha20-Poly1305 with a fresh random nonce per value, so equal
// copies give unlike bytes in the file. A sealed value is
//     "PSV1" | nonce (24 bytes) | ciphertext | tag (16 bytes)
// and opens only with its key, whole and unaltered. Immutable once made:
// shared by every connection and thread.
class Sealer final {
public:
    static constexpr std::size_t keyBytes = 32;
    // What sealing adds to a value's length.
    static constexpr qsizetype overhead = 4 + 24 + 16;

    // None when `key` is not keyBytes long.
    static std::shared_ptr<const Sealer> withKey(QByteArrayView key);
    // A new random key.
    static QByteArray newKey();
    ~Sealer();
    Sealer(const Sealer &) = delete;
    Sealer &operator=(const Sealer &) = delete;

    QByteArray seal(QByteArrayView plain) const;
    // None when `sealed` is not a value sealed with this key, or was altered.
    std::optional<QByteArray> open(QByteArrayView sealed) const;
    // Whether `bytes` have the sealed form (they may still not open).
    static bool looksSealed(QByteArrayView bytes);
    // The length of the plain value within `sealedLength` stored bytes.
    static qsizetype plainLength(qsizetype sealedLength) { return sealedLength - overhead; }
    // A hash of `bytes` keyed with a key of its own, derived from this one:
    // it tells equal values apart only to whoever holds the key.
    std::size_t keyedHash(QByteArrayView bytes) const;

private:
    Sealer() = default;
    std::array<unsigned char, keyBytes> m_key{};
    std::array<unsigned char, keyBytes> m_hashKey{};
};

} // namespace pastiva
