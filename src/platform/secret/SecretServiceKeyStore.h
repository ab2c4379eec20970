#pragma once

#include "platform/KeyStore.h"

namespace pastiva {

// The key in the desktop's Secret Service, under Pastiva's own schema, as
// base64 text (every keyring takes text). Never unlocks a keyring nor asks
// the user to: a locked one is answered as locked, so that start-up never
// waits on a prompt. Blocking calls, on the calling thread.
class SecretServiceKeyStore final : public KeyStore {
public:
    Answer read(const QString &keyId) override;
    bool store(const QString &keyId, const QByteArray &key, QString *error) override;
};

} // namespace pastiva
