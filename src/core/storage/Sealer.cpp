/*
 * Encrypts and authenticates single values with libsodium, and hashes them under a second key.
 * withKey() is the one way to an instance: it sees that the library is initialised and sets both
 * keys, which stay fixed until the destructor wipes them. seal() lays out prefix, nonce and
 * ciphertext with its tag in one buffer, and open() walks the same offsets back.
 */
#include "core/storage/Sealer.h"

#include <sodium.h>

#include <cstring>

namespace pastiva {

namespace {

constexpr char magic[] = "PSV1";
constexpr qsizetype magicBytes = 4;
constexpr qsizetype nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
static_assert(Sealer::overhead == magicBytes + nonceBytes + crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(Sealer::keyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

const unsigned char *bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char *>(view.data());
}

bool ready()
{
    // sodium_init() gives 1 when it has already run, so only a negative result is a failure.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

} // namespace

std::shared_ptr<const Sealer> Sealer::withKey(QByteArrayView key)
{
    if (!ready() || static_cast<std::size_t>(key.size()) != keyBytes)
        return nullptr;
    // The constructor is private, out of reach of std::make_shared.
    std::shared_ptr<Sealer> sealer(new Sealer);
    std::memcpy(sealer->m_key.data(), key.data(), keyBytes);
    // A subkey for hashing: the sealing key itself is used for nothing else.
    crypto_kdf_derive_from_key(sealer->m_hashKey.data(), keyBytes, 1, "PSV-hash", sealer->m_key.data());
    return sealer;
}

QByteArray Sealer::newKey()
{
    QByteArray key(static_cast<qsizetype>(keyBytes), Qt::Uninitialized);
    if (ready())
        randombytes_buf(key.data(), keyBytes);
    return key;
}

Sealer::~Sealer()
{
    // Unlike a plain memset before the end of an object's life, this is not optimised away.
    sodium_memzero(m_key.data(), m_key.size());
    sodium_memzero(m_hashKey.data(), m_hashKey.size());
}

QByteArray Sealer::seal(QByteArrayView plain) const
{
    // Ten plain bytes make 54: prefix at 0, nonce at 4, ciphertext at 28, tag at 38.
    QByteArray sealed(plain.size() + overhead, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    std::memcpy(out, magic, magicBytes);
    unsigned char *nonce = out + magicBytes;
    randombytes_buf(nonce, nonceBytes);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + magicBytes + nonceBytes, &length, bytesOf(plain),
        static_cast<unsigned long long>(plain.size()), nullptr, 0, nullptr, nonce, m_key.data());
    return sealed;
}

std::optional<QByteArray> Sealer::open(QByteArrayView sealed) const
{
    // This also keeps the length below from going negative: 44 stored bytes give an empty value.
    if (!looksSealed(sealed))
        return std::nullopt;
    QByteArray plain(plainLength(sealed.size()), Qt::Uninitialized);
    const unsigned char *nonce = bytesOf(sealed) + magicBytes;
    unsigned long long length = 0;
    // The length passed covers ciphertext and tag: 26 for 54 stored bytes.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char *>(plain.data()), &length, nullptr,
            nonce + nonceBytes, static_cast<unsigned long long>(sealed.size() - magicBytes - nonceBytes), nullptr, 0,
            nonce, m_key.data())
        != 0)
        return std::nullopt;
    return plain;
}

bool Sealer::looksSealed(QByteArrayView bytes)
{
    return bytes.size() >= overhead && std::memcmp(bytes.data(), magic, magicBytes) == 0;
}

// Equal bytes hash alike under one key, whereas seal() draws a new nonce each time.
std::size_t Sealer::keyedHash(QByteArrayView bytes) const
{
    std::size_t hash = 0;
    crypto_generichash(reinterpret_cast<unsigned char *>(&hash), sizeof hash, bytesOf(bytes),
        static_cast<unsigned long long>(bytes.size()), m_hashKey.data(), m_hashKey.size());
    return hash;
}

} // namespace pastiva
