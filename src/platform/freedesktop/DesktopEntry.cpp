/*
 * Parses a .desktop file into a DesktopEntry and picks its display name for a locale. read() first
 * collects the main group's raw values by key, rejects what is not a visible application, and only
 * then unescapes the values it keeps. localizedName() works later on the stored translations, so
 * one parsed entry can serve different locales without reading the file again.
 */
#include "platform/freedesktop/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace pastiva::freedesktop {

namespace {

// Values of type string and localestring may hold \s, \n, \t, \r and \\.
QString unescaped(QStringView value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept; this check also keeps the
        // ++i below inside the value.
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        switch (value[++i].unicode()) {
        case 's':
            result += u' ';
            break;
        case 'n':
            result += u'\n';
            break;
        case 't':
            result += u'\t';
            break;
        case 'r':
            result += u'\r';
            break;
        default:
            result += value[i];
            break; // "\\", and "\;" inside lists
        }
    }
    return result;
}

// A list value: items end with ";" (the last one may not), and "\;" is a
// semicolon inside an item.
QStringList unescapedList(QStringView value)
{
    QStringList items;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Splitting runs on the raw text, stepping over whatever follows a backslash, because
        // after unescaping an escaped semicolon would look like a separator. For "a\;b;c" the cut
        // falls at index 4, giving "a;b" and then "c".
        if (value[i] == u'\\') {
            ++i;
        } else if (value[i] == u';') {
            items << unescaped(value.sliced(start, i - start));
            start = i + 1;
        }
    }
    if (start < value.size())
        items << unescaped(value.sliced(start));
    // Doubled semicolons leave empty items behind: "a;;b" ends up as two items.
    items.removeAll(QString());
    return items;
}

// The [Desktop Entry] group's keys (with their [locale] part) and raw values.
QHash<QString, QString> mainGroup(QFile &file)
{
    QHash<QString, QString> keys;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (inGroup)
                break; // only the first group matters, and it must be this one
            inGroup = line == "[Desktop Entry]"_L1;
            if (!inGroup)
                break;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines before the group header, without an equals sign or with nothing in front of it are
        // ignored, so a malformed line does not spoil the rest.
        if (!inGroup || equals <= 0)
            continue;
        const QString key = line.first(equals).trimmed();
        if (!keys.contains(key)) // the first of duplicate keys wins
            keys.insert(key, line.sliced(equals + 1).trimmed());
    }
    return keys;
}

// "de_DE.UTF-8@euro" → the keys to try, most specific first.
QStringList localeKeys(const QString &messagesLocale)
{
    QString rest = messagesLocale;
    QString modifier;
    // The modifier is cut off first because it follows the encoding; truncating at the dot would
    // lose it. Each part keeps its separator, so for the example above "de", "_DE" and "@euro"
    // join into de_DE@euro, de_DE, de@euro and de.
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.sliced(at);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString lang = rest;
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        lang = rest.first(underscore);
        country = rest.sliced(underscore);
    }
    // "C.UTF-8" is down to "C" by now, and no keys means the untranslated name is used.
    if (lang.isEmpty() || lang == "C"_L1 || lang == "POSIX"_L1)
        return {};
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << lang + country + modifier;
    if (!country.isEmpty())
        keys << lang + country;
    if (!modifier.isEmpty())
        keys << lang + modifier;
    keys << lang;
    return keys;
}

} // namespace

QString DesktopEntry::localizedName(const QString &messagesLocale) const
{
    for (const auto &key : localeKeys(messagesLocale)) {
        // An empty translation is passed over in favour of a less specific one.
        if (const auto it = localizedNames.constFind(key); it != localizedNames.cend() && !it->isEmpty())
            return *it;
    }
    if (!name.isEmpty())
        return name;
    return QFileInfo(path).completeBaseName();
}

std::optional<DesktopEntry> DesktopEntry::read(const QString &path, const QString &id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto keys = mainGroup(file);
    // A missing Type gives an empty value here and is rejected as well.
    if (keys.value(u"Type"_s) != "Application"_L1 || keys.value(u"Hidden"_s) == "true"_L1)
        return std::nullopt;

    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    // The hash has no fixed order, which does not matter as each key fills its own place. For a
    // translated name the five characters of "Name[" and the closing bracket are cut: "Name[de]"
    // has 8 characters, so 2 are taken from index 5, giving "de".
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const QString &key = it.key();
        if (key == "Name"_L1)
            entry.name = unescaped(*it);
        else if (key.startsWith("Name["_L1) && key.endsWith(u']'))
            entry.localizedNames.insert(key.sliced(5, key.size() - 6), unescaped(*it));
        else if (key == "Icon"_L1)
            entry.icon = unescaped(*it);
        else if (key == "Categories"_L1)
            entry.categories = unescapedList(*it);
        else if (key == "StartupWMClass"_L1)
            entry.startupWMClass = unescaped(*it);
    }
    return entry;
}

} // namespace pastiva::freedesktop
