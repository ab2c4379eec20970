#pragma once

#include <QByteArray>
#include <QString>

namespace pastiva {

// Where the key that seals the history is kept: the desktop's keyring, never
// a file. A key is found by an id the history names, so that two histories
// (another home, a test's) never share one.
class KeyStore {
public:
    enum class State {
        found, // `key` holds it
        missing, // none under that id, and one can be stored now
        locked, // the keyring holds it (or would take it) but is locked
        unavailable, // no keyring answers
    };
    struct Answer {
        State state = State::unavailable;
        QByteArray key;
        QString reason; // why not found, for the log; never a key
    };

    virtual ~KeyStore() = default;

    virtual Answer read(const QString &keyId) = 0;
    // Keeps `key` under `keyId`; on failure says why in `error`.
    virtual bool store(const QString &keyId, const QByteArray &key, QString *error) = 0;
};

} // namespace pastiva
