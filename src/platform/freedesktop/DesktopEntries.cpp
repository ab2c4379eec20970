#include "platform/freedesktop/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace pastiva::freedesktop {

namespace {

const auto suffix = ".desktop"_L1;

QString withoutSuffix(const QString &id)
{
    return id.endsWith(suffix) ? id.chopped(suffix.size()) : id;
}

qint64 modificationTime(const QString &path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

QString environmentPath(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString DesktopEntries::messagesLocale()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QStringList DesktopEntries::applicationDirectories()
{
    QStringList dataDirectories{environmentPath("XDG_DATA_HOME", QDir::homePath() + "/.local/share"_L1)};
    dataDirectories += environmentPath("XDG_DATA_DIRS", u"/usr/local/share:/usr/share"_s).split(u':');
    QStringList directories;
    for (const auto &directory : dataDirectories) {
        // Relative paths are invalid there and are ignored.
        if (QDir::isAbsolutePath(directory))
            directories << QDir::cleanPath(directory + "/applications"_L1);
    }
    directories.removeDuplicates();
    return directories;
}

QList<DesktopEntries::Directory> DesktopEntries::stamped(const QStringList &paths)
{
    QList<Directory> directories;
    directories.reserve(paths.size());
    for (const auto &path : paths)
        directories.append({path, modificationTime(path)});
    return directories;
}

DesktopEntries::Index DesktopEntries::scan()
{
    Index index;
    index.roots = applicationDirectories();
    QStringList directories;
    for (const auto &root : index.roots) {
        directories << root;
        QDirIterator subdirectories(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (subdirectories.hasNext())
            directories << subdirectories.next();
    }
    // Stamped before reading, so that a file added meanwhile shows as a change.
    index.directories = stamped(directories);

    QSet<QString> seen;
    for (const auto &root : index.roots) {
        QDirIterator files(root, {u"*.desktop"_s}, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (files.hasNext())
            paths << files.next();
        paths.sort(); // the order of StartupWMClass matches should not depend on the file system
        const QDir base(root);
        for (const auto &path : paths) {
            // "applications/kde4/konsole.desktop" has the id "kde4-konsole".
            const QString id = withoutSuffix(base.relativeFilePath(path).replace(u'/', u'-'));
            if (seen.contains(id))
                continue;
            seen.insert(id); // an unusable file still hides the same id further down
            if (auto entry = DesktopEntry::read(path, id))
                index.entries.append(std::move(*entry));
        }
    }
    return index;
}

bool DesktopEntries::isFresh(const Index &index)
{
    // A changed environment changes the roots; a file added, removed or
    // renamed changes its directory's time, and so does a new subdirectory.
    if (index.roots != applicationDirectories())
        return false;
    QStringList paths;
    paths.reserve(index.directories.size());
    for (const auto &directory : index.directories)
        paths << directory.path;
    return stamped(paths) == index.directories;
}

std::shared_ptr<const DesktopEntries::Index> DesktopEntries::knownIndex() const
{
    QMutexLocker locker(&m_mutex);
    return m_index;
}

// The directories are checked and scanned without m_mutex, so a lookup on
// one thread never waits for the file system on behalf of another.
std::shared_ptr<const DesktopEntries::Index> DesktopEntries::currentIndex() const
{
    if (auto index = knownIndex(); index && isFresh(*index))
        return index;
    // One scan at a time; whoever waited for it uses its index if that one
    // is fresh by now.
    QMutexLocker scanning(&m_scanMutex);
    if (auto index = knownIndex(); index && isFresh(*index))
        return index;
    auto scanned = std::make_shared<const Index>(scan());
    QMutexLocker locker(&m_mutex);
    m_index = scanned;
    return scanned;
}

std::optional<DesktopEntry> DesktopEntries::entry(const QString &id) const
{
    const QString wanted = withoutSuffix(id);
    const auto index = currentIndex();
    for (const auto &entry : index->entries) {
        if (entry.id == wanted)
            return entry;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::entryForWindowClass(const QString &instance, const QString &className) const
{
    QStringList names;
    for (const auto &name : {instance, className}) {
        if (!name.isEmpty())
            names << name;
    }
    const auto index = currentIndex();
    const auto &entries = index->entries;
    const auto find = [&](auto key) -> std::optional<DesktopEntry> {
        for (const auto &name : names) {
            for (const auto &entry : entries) {
                if (key(entry).compare(name, Qt::CaseInsensitive) == 0)
                    return entry;
            }
        }
        return std::nullopt;
    };
    if (auto entry = find([](const DesktopEntry &e) { return e.startupWMClass; }))
        return entry;
    return find([](const DesktopEntry &e) { return e.id; });
}

QList<DesktopEntry> DesktopEntries::entries() const
{
    const auto index = currentIndex();
    QList<DesktopEntry> unique;
    QSet<QString> seen;
    for (const auto &entry : index->entries) {
        if (!seen.contains(entry.id)) {
            seen.insert(entry.id);
            unique << entry;
        }
    }
    return unique;
}

std::optional<DesktopEntry> DesktopEntries::entryAt(const QString &path) const
{
    const QString canonical = QFileInfo(path).absoluteFilePath();
    const auto index = currentIndex();
    for (const auto &entry : index->entries) {
        if (entry.path == canonical)
            return entry;
    }
    return DesktopEntry::read(canonical, withoutSuffix(QFileInfo(canonical).fileName()));
}

void DesktopEntries::invalidate()
{
    // A scan under way may have read the file before its edit: its index is
    // dropped too, once it is in.
    QMutexLocker scanning(&m_scanMutex);
    QMutexLocker locker(&m_mutex);
    m_index.reset();
}

} // namespace pastiva::freedesktop
