/*
 * Answers key reads and writes from a hash, with two public flags that put it into its failure
 * states. Absence is checked before the lock, so a store both absent and locked reads as
 * unavailable.
 */
#pragma once

#include "platform/KeyStore.h"

#include <QHash>

namespace pastiva {

// A keyring in memory that a test locks, unlocks or takes away.
class FakeKeyStore final : public KeyStore {
public:
    Answer read(const QString &keyId) override
    {
        if (!present)
            return {State::unavailable, {}, QStringLiteral("no keyring")};
        if (locked)
            return {State::locked, {}, QStringLiteral("the keyring is locked")};
        const auto it = keys.constFind(keyId);
        // An unknown id is no failure: the state is missing and the message stays empty.
        if (it == keys.cend())
            return {State::missing, {}, {}};
        return {State::found, *it, {}};
    }

    bool store(const QString &keyId, const QByteArray &key, QString *error) override
    {
        if (!present || locked) {
            *error = present ? QStringLiteral("the keyring is locked") : QStringLiteral("no keyring");
            return false;
        }
        // Replaces a key already held under the same id.
        keys.insert(keyId, key);
        return true;
    }

    bool present = true;
    bool locked = false;
    QHash<QString, QByteArray> keys;
};

} // namespace pastiva
