#pragma once

#include "core/settings/DefaultsFile.h"
#include "core/settings/Key.h"

#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QObject>

namespace pastiva {

// The preferences store: typed keys over the settings file. Reads ask the
// in-memory table, which follows the file (changes written by other processes
// arrive through a directory watch, or through refresh() when a reader must not
// miss one); writes go through to the file at once and notify that key's
// observers. Main thread only.
class Defaults final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Defaults)

public:
    enum class Observe { changes, initialAndChanges };

    struct WriteResult {
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    // What to do with a broken settings file at start (not a JSON object, or
    // far larger than settings ever are): the program moves it aside (the log
    // says where) and starts on the defaults; a one-off writer such as the
    // command line leaves it for the user to mend and refuses to write over
    // it, since it holds no values of its own that could stand in for the file.
    enum class BrokenFile { moveAside, keep };

    explicit Defaults(const QString &directory, QObject *parent = nullptr)
        : Defaults(directory, BrokenFile::moveAside, parent)
    {
    }
    Defaults(const QString &directory, BrokenFile broken, QObject *parent = nullptr);

    // The user's: $XDG_CONFIG_HOME/Pastiva.
    static QString standardDirectory();

    QString path() const { return m_file.path(); }

    template <typename T> T value(const Key<T> &key) const { return key.decode(m_values.value(key.storedName())); }
    template <typename T> WriteResult setValue(const Key<T> &key, const T &value)
    {
        return store(key.storedName(), key.encode(value));
    }
    WriteResult reset(const KeyBase &key) { return store(key.storedName(), QJsonValue::Undefined); }

    // The raw stored value (undefined when absent), for the command line.
    QJsonValue storedValue(const QString &storedName) const { return m_values.value(storedName); }
    // Stores a raw value; an undefined value removes the key. A value the
    // key's rules refuse (wrong type, out of range) is not stored.
    WriteResult store(const QString &storedName, const QJsonValue &value);

    // Calls `callback` with the key's value after every change of it (and
    // first with the current value when asked to), until `context` is gone.
    template <typename T, typename Callback>
    QMetaObject::Connection observe(
        const Key<T> &key, const QObject *context, Callback callback, Observe when = Observe::changes)
    {
        if (when == Observe::initialAndChanges)
            callback(value(key));
        return connect(this, &Defaults::valueChanged, context, [this, &key, callback](const QString &storedName) {
            if (storedName == key.storedName())
                callback(value(key));
        });
    }

    // The cheap freshness check: compares the file's inode, size and
    // modification time with the version in memory and reloads on a
    // difference. Answers whether anything was reloaded.
    bool refresh();

signals:
    void valueChanged(const QString &storedName);

private:
    void adopt(const QJsonObject &values, const FileStamp &stamp);
    // Logs, once per stored value, a setting that reads as its default
    // because of what is stored.
    void reportIgnored(const QString &storedName) const;
    void watch();

    DefaultsFile m_file;
    QJsonObject m_values;
    // Whether m_values are the user's (false only while a broken file was
    // kept at start): only then may they stand in for a broken file.
    bool m_valuesAreTheUsers = true;
    FileStamp m_stamp;
    QFileSystemWatcher m_watcher;
};

} // namespace pastiva
