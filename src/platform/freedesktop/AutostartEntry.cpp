/*
 * Switches launch at login on and off through a .desktop file in the user's autostart directory,
 * and reads the state back from disk on each query instead of caching it. The user's file decides
 * when it exists; the system directories are consulted only without it. Switching either writes a
 * complete new file or deletes the old one.
 */
#include "platform/freedesktop/AutostartEntry.h"

#include "files/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace pastiva::freedesktop {

namespace {

// The Exec key's quoting: a path with spaces or reserved characters goes in
// double quotes, with `"`, `` ` ``, `$` and `\` escaped.
QString quotedExec(const QString &command)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // A path such as /opt/My App/run contains a space and so comes back in double quotes; one with
    // no reserved character is returned unchanged.
    if (std::none_of(command.begin(), command.end(), [](QChar c) { return reserved.contains(c); }))
        return command;
    QString quoted;
    for (const QChar c : command) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// The value of `key` in the [Desktop Entry] group, or nothing.
QString entryValue(const QString &path, QStringView key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    while (!file.atEnd()) {
        const auto line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        const auto equals = line.indexOf(u'=');
        // Spaces around the sign are dropped: in "Hidden = true" it sits at index 7, which gives
        // the key "Hidden" and the value "true". The first match wins.
        if (inEntry && equals > 0 && QStringView(line).left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

} // namespace

AutostartEntry::AutostartEntry(QString desktopId, QString command)
    : m_desktopId(std::move(desktopId))
    , m_command(std::move(command))
{
}

QString AutostartEntry::userDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QStringList AutostartEntry::systemDirectories()
{
    // Empty parts are skipped, so "/a::/b" gives two directories, and a variable that is unset or
    // holds only colons falls back to /etc/xdg. The order matters: systemEntry() takes the first
    // match.
    auto directories = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
    if (directories.isEmpty())
        directories << QStringLiteral("/etc/xdg");
    for (auto &directory : directories)
        directory += QStringLiteral("/autostart");
    return directories;
}

QString AutostartEntry::path() const
{
    return userDirectory() + u'/' + m_desktopId + QStringLiteral(".desktop");
}

bool AutostartEntry::isHidden(const QString &path)
{
    // A missing key or a file that cannot be opened yields an empty value, which reads as not
    // hidden.
    return entryValue(path, u"Hidden") == u"true";
}

std::optional<QString> AutostartEntry::systemEntry() const
{
    const auto name = m_desktopId + QStringLiteral(".desktop");
    for (const auto &directory : systemDirectories()) {
        if (QFileInfo::exists(directory + u'/' + name))
            return directory + u'/' + name;
    }
    return std::nullopt;
}

bool AutostartEntry::isEnabled() const
{
    if (QFileInfo::exists(path()))
        return !isHidden(path());
    const auto system = systemEntry();
    return system && !isHidden(*system);
}

bool AutostartEntry::setEnabled(bool enabled, QString *error)
{
    if (enabled || systemEntry())
        return write(!enabled, error);
    // No system entry can take over here, so deleting ours is enough, and a file already gone
    // counts as success. `error` must not be null, as a failed removal writes to it.
    QFile file(path());
    if (file.exists() && !file.remove()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool AutostartEntry::write(bool hidden, QString *error) const
{
    // The entry names a program the desktop starts at every login: nobody
    // else needs to read ours, and a link planted in its place is replaced,
    // its target never written.
    if (!PrivateFiles::makeDirectory(userDirectory(), error))
        return false;

    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Pastiva\n"
                                  "Comment=Clipboard history\n"
                                  "Icon=com.norvell.Pastiva\n");
    text += QStringLiteral("Exec=%1\n").arg(quotedExec(m_command));
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=%1\n").arg(hidden ? u"false" : u"true");
    // isHidden() looks at this key alone, so leaving it out is what makes isEnabled() report true
    // after switching on.
    if (hidden)
        text += QStringLiteral("Hidden=true\n");
    return PrivateFiles::replaceFile(path(), text.toUtf8(), error);
}

} // namespace pastiva::freedesktop
