#include "platform/icontheme/ThemedApplications.h"

#include "platform/DrawnApplicationIcon.h"
#include "platform/freedesktop/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace pastiva::icontheme {

namespace {

const QLatin1StringView imageSuffixes[] = {".png"_L1, ".svg"_L1, ".xpm"_L1};

QString withoutImageSuffix(const QString &name)
{
    for (const auto suffix : imageSuffixes) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return name.chopped(suffix.size());
    }
    return name;
}

// Icons are drawn on the main thread, as rows paint: a file larger than this
// gets the generic icon instead (a 12 MB SVG of 300,000 shapes held the popup
// for 2 s and took 125 MB). The largest application icon of Debian's themes
// is some 50 KB, and one of 250 KB takes some 25 ms to draw.
constexpr qint64 maxIconFileSize = 256 * 1024;

bool isTooLarge(const QFileInfo &file)
{
    return file.isFile() && file.size() > maxIconFileSize;
}

QIcon iconFromFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile() || isTooLarge(file) || !QImageReader(path).canRead())
        return {};
    return QIcon(path);
}

// The theme and the themes it inherits from, then the fallback and hicolor,
// each once, as the icon theme specification searches them.
QStringList themeChain(const QStringList &searchPaths)
{
    QStringList chain;
    QStringList pending{QIcon::themeName(), QIcon::fallbackThemeName(), u"hicolor"_s};
    while (!pending.isEmpty()) {
        const QString theme = pending.takeFirst();
        if (theme.isEmpty() || chain.contains(theme))
            continue;
        chain << theme;
        for (const auto &base : searchPaths) {
            const QSettings index(base + u'/' + theme + "/index.theme"_L1, QSettings::IniFormat);
            const auto parents = index.value("Icon Theme/Inherits"_L1).toStringList();
            for (qsizetype i = parents.size() - 1; i >= 0; --i)
                pending.prepend(parents[i].trimmed());
        }
    }
    return chain;
}

// Whether a theme holds a file for the icon `name` that is too large to
// draw: Qt picks among a theme's files by itself, so none may be.
bool themeHasTooLargeFile(const QString &name)
{
    const auto searchPaths = QIcon::themeSearchPaths();
    for (const auto &theme : themeChain(searchPaths)) {
        for (const auto &base : searchPaths) {
            const QString root = base + u'/' + theme;
            const QSettings index(root + "/index.theme"_L1, QSettings::IniFormat);
            const auto directories = index.value("Icon Theme/Directories"_L1).toStringList()
                + index.value("Icon Theme/ScaledDirectories"_L1).toStringList();
            for (const auto &directory : directories) {
                for (const auto suffix : imageSuffixes) {
                    if (isTooLarge(QFileInfo(root + u'/' + directory.trimmed() + u'/' + name + suffix)))
                        return true;
                }
            }
        }
    }
    return false;
}

// The file of the icon `name` in the first theme of the chain that has it:
// its scalable image if it has one, else its largest. Empty when none has it,
// or when one of that theme's files is too large to draw.
QString themeFile(const QString &name)
{
    const auto searchPaths = QIcon::themeSearchPaths();
    for (const auto &theme : themeChain(searchPaths)) {
        QString best;
        int bestSize = -1;
        bool tooLarge = false;
        for (const auto &base : searchPaths) {
            const QString root = base + u'/' + theme;
            QSettings index(root + "/index.theme"_L1, QSettings::IniFormat);
            const auto directories = index.value("Icon Theme/Directories"_L1).toStringList()
                + index.value("Icon Theme/ScaledDirectories"_L1).toStringList();
            for (const auto &listed : directories) {
                const QString directory = listed.trimmed();
                const bool scalable
                    = index.value(directory + "/Type"_L1).toString().compare("Scalable"_L1, Qt::CaseInsensitive) == 0;
                const int size
                    = scalable ? std::numeric_limits<int>::max() : index.value(directory + "/Size"_L1).toInt();
                for (const auto suffix : imageSuffixes) {
                    const QFileInfo file(root + u'/' + directory + u'/' + name + suffix);
                    if (!file.isFile())
                        continue;
                    tooLarge = tooLarge || isTooLarge(file);
                    if (size > bestSize) {
                        best = file.filePath();
                        bestSize = size;
                    }
                }
            }
        }
        if (!best.isEmpty())
            return tooLarge ? QString() : best;
    }
    return {};
}

QString usableFile(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && !isTooLarge(file) && QImageReader(path).canRead() ? path : QString();
}

QIcon themeIcon(const QString &name)
{
    QIcon themed = QIcon::fromTheme(name);
    return themed.isNull() || themeHasTooLargeFile(name) ? QIcon() : themed;
}

} // namespace

class ThemedApplications::PathWatch final : public Watch {
public:
    PathWatch(ThemedApplications &owner, quint64 id)
        : m_owner(owner)
        , m_id(id)
    {
    }
    ~PathWatch() override { m_owner.unregister(m_id); }
    PathWatch(const PathWatch &) = delete;
    PathWatch &operator=(const PathWatch &) = delete;

private:
    ThemedApplications &m_owner;
    quint64 m_id;
};

ThemedApplications::ThemedApplications()
{
    QObject::connect(
        &m_watcher, &QFileSystemWatcher::fileChanged, &m_watcher, [this](const QString &path) { fileChanged(path); });
}

ThemedApplications::~ThemedApplications() = default;

QString ThemedApplications::genericIconName()
{
    return u"application-x-executable"_s;
}

std::optional<QString> ThemedApplications::location(const QString &identifier) const
{
    if (const auto entry = m_entries.entry(identifier))
        return entry->path;
    return std::nullopt;
}

QStringList ThemedApplications::identifiers() const
{
    QStringList ids;
    for (const auto &entry : m_entries.entries())
        ids << entry.id;
    return ids;
}

QIcon ThemedApplications::icon(const QString &location) const
{
    // Read from the file itself: the entries' index does not see edits inside
    // a file, and this runs when the file has just been written.
    const auto entry = freedesktop::DesktopEntry::read(location, QFileInfo(location).completeBaseName());
    if (!entry || entry->icon.isEmpty())
        return {};
    return iconNamed(entry->icon);
}

QIcon ThemedApplications::iconNamed(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return iconFromFile(name);
    if (QIcon themed = themeIcon(name); !themed.isNull())
        return themed;
    // Some entries name a file ("app.png") where the standard wants the bare
    // name; and icons outside any theme lie in the "pixmaps" directories.
    const QString bare = withoutImageSuffix(name);
    if (bare != name) {
        if (QIcon themed = themeIcon(bare); !themed.isNull())
            return themed;
    }
    for (const auto suffix : imageSuffixes) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, "pixmaps/"_L1 + bare + suffix);
        if (QIcon icon = path.isEmpty() ? QIcon() : iconFromFile(path); !icon.isNull())
            return icon;
    }
    return {};
}

QString ThemedApplications::iconFile(const QString &location) const
{
    const auto entry = freedesktop::DesktopEntry::read(location, QFileInfo(location).completeBaseName());
    if (!entry || entry->icon.isEmpty())
        return {};
    return iconFileNamed(entry->icon);
}

QString ThemedApplications::iconFileNamed(const QString &name)
{
    // The same search as iconNamed(), by hand: Qt's own theme lookup may
    // only run on the main thread, and the file is drawn on another.
    if (QDir::isAbsolutePath(name))
        return usableFile(name);
    if (QString file = themeFile(name); !file.isEmpty())
        return file;
    const QString bare = withoutImageSuffix(name);
    if (bare != name) {
        if (QString file = themeFile(bare); !file.isEmpty())
            return file;
    }
    for (const auto suffix : imageSuffixes) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, "pixmaps/"_L1 + bare + suffix);
        if (QString file = path.isEmpty() ? QString() : usableFile(path); !file.isEmpty())
            return file;
    }
    return {};
}

QString ThemedApplications::name(const QString &location) const
{
    if (const auto entry = m_entries.entryAt(location))
        return entry->localizedName(freedesktop::DesktopEntries::messagesLocale());
    return QFileInfo(location).completeBaseName();
}

QIcon ThemedApplications::fallbackIcon() const
{
    if (!m_fallback) {
        const QIcon themed = QIcon::fromTheme(genericIconName());
        m_fallback = themed.isNull() ? DrawnApplicationIcon::icon() : themed;
    }
    return *m_fallback;
}

std::unique_ptr<InstalledApplications::Watch> ThemedApplications::watch(
    const QString &location, std::function<void(Change)> changed, WatchError *error)
{
    if (!m_watcher.files().contains(location)) {
        errno = 0;
        if (!m_watcher.addPath(location)) {
            const int code = errno;
            if (error)
                *error = {code, QString::fromLocal8Bit(std::strerror(code))};
            return nullptr;
        }
    }
    const quint64 id = ++m_nextWatch;
    m_watches.emplace(id, Registration{location, std::move(changed)});
    return std::make_unique<PathWatch>(*this, id);
}

void ThemedApplications::unregister(quint64 id)
{
    const auto it = m_watches.find(id);
    if (it == m_watches.end())
        return;
    const QString path = it->second.path;
    m_watches.erase(it);
    for (const auto &[other, registration] : m_watches) {
        if (registration.path == path)
            return;
    }
    if (m_watcher.files().contains(path))
        m_watcher.removePath(path);
}

void ThemedApplications::fileChanged(const QString &path)
{
    // The next lookups by id and the names should see what the file says now.
    m_entries.invalidate();
    // Package managers replace a file by renaming a new one over it. The
    // watch goes with the old file, so the path counts as deleted only when
    // nothing is there any more, and the new file is watched in its place.
    const bool exists = QFileInfo::exists(path);
    if (exists && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
    const Change change = exists ? Change::modified : Change::deleted;

    // A handler may end its own watch or others while it is told.
    std::vector<quint64> ids;
    for (const auto &[id, registration] : m_watches) {
        if (registration.path == path)
            ids.push_back(id);
    }
    for (const quint64 id : ids) {
        const auto it = m_watches.find(id);
        if (it == m_watches.end())
            continue;
        const auto changed = it->second.changed;
        changed(change);
    }
}

} // namespace pastiva::icontheme
