#pragma once

#include <QJsonObject>
#include <QString>

#include <sys/types.h>

#include <ctime>
#include <functional>

namespace pastiva {

// What identifies one version of the settings file cheaply: a rename gives a
// new inode, an edit in place a new size or modification time.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::timespec modified{};

    friend bool operator==(const FileStamp &a, const FileStamp &b)
    {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size
            && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

// The settings file on disk: a JSON object of stored names to values, written
// atomically (temporary file, then rename) with mode 0600, and changed only
// under a lock on a separate lock file, so that two processes changing
// different keys both keep their change.
class DefaultsFile final {
public:
    struct Snapshot {
        QJsonObject values;
        FileStamp stamp;
        bool readable = true; // false: the file is there but broken (not a JSON object, or too large)
        QString problem; // why it is not, when it is not
    };

    explicit DefaultsFile(QString directory);

    QString path() const { return m_path; }
    FileStamp stamp() const;

    // Reads the file as it is now. A missing file is an empty object.
    Snapshot read() const;

    // Reads the file as read() does; a broken file is moved aside (under the
    // lock) so that it is not lost, and the result is empty.
    Snapshot load() const;

    // Under the lock: reads the current file, applies `change` and writes the
    // result. A broken file is moved aside and `lastGood` (the values the
    // caller holds) stands in for it, so a write never drops the user's other
    // settings; without `lastGood` a broken file is refused and left as it is.
    // On failure `error` says why and the file is unchanged.
    Snapshot update(
        const std::function<void(QJsonObject &)> &change, const QJsonObject *lastGood, QString *error) const;

private:
    bool ensureDirectory(QString *error) const;
    Snapshot readUnlocked() const;
    // Answers where the file went, empty when it could not be moved.
    QString moveAside() const;
    bool write(const QJsonObject &values, FileStamp *stamp, QString *error) const;

    QString m_directory;
    QString m_path;
    QString m_lockPath;
};

} // namespace pastiva
