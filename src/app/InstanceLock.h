#pragma once

#include <QString>

namespace pastiva {

// The history's own guard against a second Pastiva: an exclusive flock on a
// file beside the database. The session bus name alone is not enough: a
// program whose bus connection broke still records, and a second one started
// then would store every copy twice. The kernel drops the lock when the
// process ends, however it ends. The lock file is one of our private files:
// a link planted in its place is replaced, anything else there refused, so
// nothing at that path can keep a second recorder from being turned away.
class InstanceLock final {
public:
    explicit InstanceLock(const QString &databasePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Whether this process holds the lock; when not, `error` says why.
    bool isHeld() const { return m_descriptor >= 0; }
    const QString &error() const { return m_error; }

private:
    int m_descriptor = -1;
    QString m_error;
};

} // namespace pastiva
