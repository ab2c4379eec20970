/*
 * Reads the JSON settings file whole and replaces it whole. A change goes through update(), which
 * makes the directory, takes the flock, reads the current values, lets the callback alter them and
 * hands them to write(), which fills a temporary file and renames it over the old one. load() and
 * update() can move a broken file aside under the lock, while plain reads take none. FileStamp
 * lets a caller tell whether the file has changed.
 */
#include "core/settings/DefaultsFile.h"

#include "core/logging/Logging.h"
#include "files/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pastiva {

namespace {

// Reads errno, so it has to run before any later call can overwrite it.
QString systemError(const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

FileStamp stampOf(const struct stat &info)
{
    // FileStamp is filled by position, so the order here must follow its fields; st_mtim carries
    // nanoseconds, which can tell apart two edits within one second.
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// An exclusive flock on the lock file, held for the object's lifetime. The
// lock file is never replaced, unlike the settings file, whose inode changes
// with every write.
class FileLock final {
public:
    explicit FileLock(const QString &path)
    {
        // Without O_CLOEXEC a program started meanwhile would inherit the descriptor and could
        // keep the lock after this object is gone.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_error = systemError(QStringLiteral("Cannot open ") + path);
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = systemError(QStringLiteral("Cannot lock ") + path);
                return;
            }
        }
        m_locked = true;
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool locked() const { return m_locked; }
    QString error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_locked = false;
    QString m_error;
};

// Settings take a few kilobytes; a file far larger is no settings file, and
// reading and parsing it on every change would cost the program its memory
// and its time.
constexpr qint64 maxFileSize = 1024 * 1024;

QString tooLarge()
{
    return QStringLiteral("larger than %1 bytes, far more than settings take").arg(maxFileSize);
}

// Reads to the end, or to just past `limit` bytes.
bool readAll(int fd, QByteArray *data, qint64 limit)
{
    char buffer[16384];
    // With the limit at 1048576, 64 full buffers reach it exactly and one more read follows: it
    // returns 0 for a file of just that size, or takes data past the limit, which the caller sees
    // as too large.
    while (data->size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data->append(buffer, n);
    }
    return true;
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype written = 0;
    while (written < data.size()) {
        // write() may take only part of the data, so each round goes on from what was already
        // written.
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += n;
    }
    return true;
}

} // namespace

DefaultsFile::DefaultsFile(QString directory)
    : m_directory(std::move(directory))
    , m_path(m_directory + QStringLiteral("/defaults.json"))
    , m_lockPath(m_path + QStringLiteral(".lock"))
{
}

FileStamp DefaultsFile::stamp() const
{
    struct stat info { };
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return {};
    return stampOf(info);
}

DefaultsFile::Snapshot DefaultsFile::read() const
{
    return readUnlocked();
}

DefaultsFile::Snapshot DefaultsFile::readUnlocked() const
{
    Snapshot snapshot;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return snapshot; // no file yet: every key reads as its default
    struct stat info { };
    QByteArray data;
    // fstat() asks the open descriptor, so stamp and data belong to the same inode even if a
    // rename replaces the path meanwhile. A file already over the limit is not read at all.
    const bool ok = ::fstat(fd, &info) == 0 && (info.st_size > maxFileSize || readAll(fd, &data, maxFileSize));
    ::close(fd);
    if (!ok) {
        snapshot.readable = false;
        return snapshot;
    }
    snapshot.stamp = stampOf(info);
    // The second test catches a file that grew past the limit after fstat().
    if (info.st_size > maxFileSize || data.size() > maxFileSize) {
        snapshot.readable = false;
        snapshot.problem = tooLarge();
        return snapshot;
    }
    // An empty or blank file counts as readable with no values, though it is not valid JSON.
    if (data.trimmed().isEmpty())
        return snapshot;
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        snapshot.readable = false;
        snapshot.problem = error.error != QJsonParseError::NoError
            ? QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset)
            : QStringLiteral("not a JSON object");
        return snapshot;
    }
    snapshot.values = document.object();
    return snapshot;
}

DefaultsFile::Snapshot DefaultsFile::load() const
{
    // The first read takes no lock, so a readable file costs neither waiting nor a lock file.
    const auto snapshot = readUnlocked();
    if (snapshot.readable)
        return snapshot;
    FileLock lock(m_lockPath);
    if (!lock.locked())
        return {};
    const auto current = readUnlocked(); // another process may have mended or moved it meanwhile
    if (current.readable)
        return current;
    if (const auto aside = moveAside(); !aside.isEmpty())
        qCWarning(pastivaLog).noquote()
            << "The settings file" << m_path
            << QStringLiteral("is broken (%1). Your settings are now in").arg(current.problem) << aside
            << "- correct that file and move it back; until then the defaults apply";
    return {};
}

// Both callers hold the lock, which keeps another process's update() from putting a new file at
// the path between their read and this rename.
QString DefaultsFile::moveAside() const
{
    const auto suffix = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const auto aside = m_path + QStringLiteral(".broken-") + suffix;
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) == 0)
        return aside;
    qCWarning(pastivaLog).noquote() << systemError(
        QStringLiteral("Cannot move the unreadable settings file ") + m_path);
    return {};
}

DefaultsFile::Snapshot DefaultsFile::update(
    const std::function<void(QJsonObject &)> &change, const QJsonObject *lastGood, QString *error) const
{
    // The lock file lies in this directory, so the directory must exist before the lock is taken.
    if (!ensureDirectory(error))
        return readUnlocked();
    FileLock lock(m_lockPath);
    if (!lock.locked()) {
        *error = lock.error();
        return readUnlocked();
    }
    auto snapshot = readUnlocked();
    if (!snapshot.readable) {
        if (!lastGood) {
            *error = QStringLiteral("The settings file %1 is broken (%2); correct it or move it away first")
                         .arg(m_path, snapshot.problem);
            return snapshot;
        }
        const auto aside = moveAside();
        if (aside.isEmpty()) {
            *error = QStringLiteral("Cannot move the unreadable settings file ") + m_path;
            return snapshot;
        }
        qCWarning(pastivaLog).noquote() << "The settings file" << m_path
                                        << QStringLiteral("is broken (%1); it was moved to").arg(snapshot.problem)
                                        << aside << "and written anew from the settings in use";
        snapshot = Snapshot{*lastGood, {}, true, {}};
    }
    // Unless lastGood stood in, the change meets the values just read under the lock, not the
    // caller's older ones, so a key another process wrote stays.
    change(snapshot.values);
    if (!write(snapshot.values, &snapshot.stamp, error))
        return readUnlocked();
    return snapshot;
}

bool DefaultsFile::ensureDirectory(QString *error) const
{
    if (!PrivateFiles::makeDirectory(m_directory, error))
        return false;
    const auto encoded = QFile::encodeName(m_directory);
    // The directory is ours alone: the settings may name secrets to ignore.
    ::chmod(encoded.constData(), 0700);
    return true;
}

bool DefaultsFile::write(const QJsonObject &values, FileStamp *stamp, QString *error) const
{
    // The temporary file shares the settings' directory because rename() replaces a file only
    // within one file system; mkostemp() writes the final name into the X's.
    QByteArray temporaryName = QFile::encodeName(m_path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC); // created 0600
    if (fd < 0) {
        *error = systemError(QStringLiteral("Cannot write the settings in ") + m_directory);
        return false;
    }
    const auto data = QJsonDocument(values).toJson(QJsonDocument::Indented);
    struct stat info { };
    // fsync() comes before the rename, so that after a crash the path does not lead to a file
    // whose data never reached the disk. The stamp may be taken here because renaming keeps inode,
    // size and modification time.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0 && ::fstat(fd, &info) == 0;
    // close() may change errno, and the message below needs the failure's own.
    const int savedErrno = errno;
    ::close(fd);
    if (!written)
        errno = savedErrno;
    if (!written || ::rename(temporaryName.constData(), QFile::encodeName(m_path).constData()) != 0) {
        *error = systemError(QStringLiteral("Cannot write ") + m_path);
        ::unlink(temporaryName.constData());
        return false;
    }
    *stamp = stampOf(info);
    return true;
}

} // namespace pastiva
