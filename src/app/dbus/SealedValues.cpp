/*
 * Puts values into sealed memory files and hands out descriptors of them, reusing a file when the
 * same bytes are asked for again. One process-wide store keeps recent files under a mutex, since
 * requests may come from pool threads. Files leave the store by age or when their total size
 * exceeds the budget; descriptors already handed out stay readable, as the kernel frees the memory
 * only after the last one is closed.
 */
#include "app/dbus/SealedValues.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

namespace pastiva::SealedValues {

namespace {

using Clock = std::chrono::steady_clock;
// Counted from the last hand-out, not from creation, on a clock that changes to the system time do
// not affect.
constexpr auto keptFor = std::chrono::minutes(1);

// The store owns `descriptor` and closes it when the entry is dropped.
struct Kept {
    int descriptor;
    qint64 size;
    Clock::time_point lastHandedOut;
};

QString reason()
{
    // Has to run before any other call that could change errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int descriptor, const QByteArray &bytes)
{
    // write() may take only part of the bytes, so the loop goes on from where it stopped and
    // retries after a signal.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A memory file holding `bytes` that no one can change any more.
int sealed(const QByteArray &bytes)
{
    const int descriptor = ::memfd_create("pastiva-value", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor < 0)
        return -1;
    // The seals come after the writing, as F_SEAL_WRITE would refuse it. F_SEAL_SEAL comes with
    // them and fixes the set for good.
    if (writeAll(descriptor, bytes)
        && ::fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0)
        return descriptor;
    // close() may overwrite errno, which share() still needs for its message.
    const int savedErrno = errno;
    ::close(descriptor);
    errno = savedErrno;
    return -1;
}

bool holds(const Kept &kept, const QByteArray &bytes)
{
    // The cheap size check comes first, so only files of equal length are mapped and compared.
    if (kept.size != bytes.size())
        return false;
    void *mapped = ::mmap(nullptr, static_cast<size_t>(kept.size), PROT_READ, MAP_SHARED, kept.descriptor, 0);
    if (mapped == MAP_FAILED)
        return false;
    const bool same = std::memcmp(mapped, bytes.constData(), static_cast<size_t>(kept.size)) == 0;
    ::munmap(mapped, static_cast<size_t>(kept.size));
    return same;
}

// The same memory file under a description of its own (read-only, with its
// own offset); a duplicate of `descriptor` where /proc cannot open it.
int reopened(int descriptor)
{
    const auto path = QFile::encodeName(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
    const int opened = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return opened >= 0 ? opened : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

class Store final {
public:
    std::optional<int> share(const QByteArray &bytes, QString *error)
    {
        const std::lock_guard lock(m_mutex);
        const auto now = Clock::now();
        expire(now);
        for (auto &kept : m_kept) {
            if (holds(kept, bytes)) {
                kept.lastHandedOut = now;
                return handOut(kept.descriptor, error);
            }
        }
        const int descriptor = sealed(bytes);
        if (descriptor < 0) {
            *error = QStringLiteral("Cannot hand this item over: %1").arg(reason());
            return std::nullopt;
        }
        if (bytes.size() > keptBytes) // handed out once, kept by no one but the caller
            return descriptor;
        m_kept.push_back({descriptor, bytes.size(), now});
        // The new entry survives this: it is at the back and no larger than the budget, so its
        // descriptor is still open for handOut().
        evictBeyondBudget();
        scheduleExpiry();
        return handOut(descriptor, error);
    }

    void expire()
    {
        // The mutex is not recursive, so share(), which already holds it, calls the private
        // overload instead.
        const std::lock_guard lock(m_mutex);
        expire(Clock::now());
    }

private:
    // The caller gets a descriptor of its own to close; the stored one stays with the store.
    std::optional<int> handOut(int descriptor, QString *error) const
    {
        const int handed = reopened(descriptor);
        if (handed >= 0)
            return handed;
        *error = QStringLiteral("Cannot hand this item over: %1").arg(reason());
        return std::nullopt;
    }

    void expire(Clock::time_point now)
    {
        // Needs the lock held. The predicate runs once per entry, so each expired descriptor is
        // closed once.
        std::erase_if(m_kept, [now](const Kept &kept) {
            const bool old = now - kept.lastHandedOut >= keptFor;
            if (old)
                ::close(kept.descriptor);
            return old;
        });
    }

    // The oldest go first.
    void evictBeyondBudget()
    {
        qint64 total = 0;
        for (const auto &kept : m_kept)
            total += kept.size;
        // With a budget of 10 and sizes 4, 4 and 5, the total of 13 drops to 9 after the first
        // entry goes, and the loop stops.
        while (total > keptBytes && !m_kept.empty()) {
            total -= m_kept.front().size;
            ::close(m_kept.front().descriptor);
            m_kept.erase(m_kept.begin());
        }
    }

    // The next look once a file could have expired; called from any thread,
    // the timer runs on the main one.
    void scheduleExpiry()
    {
        auto *application = QCoreApplication::instance();
        if (!application)
            return;
        // A timer needs a thread with an event loop, which a pool thread lacks, so its creation is
        // queued to the application's thread.
        QMetaObject::invokeMethod(
            application,
            [this] {
                // The extra second puts the check past the limit: a file last handed out at 0 s is
                // 61 s old by then.
                QTimer::singleShot(
                    keptFor + std::chrono::seconds(1), QCoreApplication::instance(), [this] { expire(); });
            },
            Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::vector<Kept> m_kept;
};

Store &store()
{
    // Created on first use; the language makes this initialization safe when several threads
    // arrive at once.
    static Store instance;
    return instance;
}

} // namespace

std::optional<int> share(const QByteArray &bytes, QString *error)
{
    return store().share(bytes, error);
}

} // namespace pastiva::SealedValues
