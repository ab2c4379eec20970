#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace pastiva::freedesktop {

// The [Desktop Entry] group of an application's .desktop file, with what
// Pastiva reads from it.
struct DesktopEntry {
    QString id; // the desktop-file id without ".desktop": "org.keepassxc.KeePassXC"
    QString path;
    QString name; // Name, untranslated
    QHash<QString, QString> localizedNames; // Name[xx] by locale: "de", "pt_BR", "sr@latin"
    QString icon;
    QStringList categories;
    QString startupWMClass;

    // Name[locale] for the messages locale ("de_DE.UTF-8"), matched as the
    // desktop-entry standard says (lang_COUNTRY@MODIFIER, lang_COUNTRY,
    // lang@MODIFIER, lang); else Name; else the file name without ".desktop".
    QString localizedName(const QString &messagesLocale) const;

    // The entry of the file at `path` under the desktop-file id `id`; none when
    // it is no application entry (wrong Type, Hidden, unreadable).
    static std::optional<DesktopEntry> read(const QString &path, const QString &id);

    friend bool operator==(const DesktopEntry &, const DesktopEntry &) = default;
};

} // namespace pastiva::freedesktop
