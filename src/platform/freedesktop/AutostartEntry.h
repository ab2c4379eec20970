#pragma once

#include "platform/LaunchAtLogin.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pastiva::freedesktop {

// Launch at login as an XDG autostart entry: the desktop starts what
// $XDG_CONFIG_HOME/autostart/<id>.desktop names, unless the entry says
// Hidden=true. An entry of the same name in $XDG_CONFIG_DIRS/autostart (one
// the system installed) is overridden by the user's, so switching off then
// writes a hidden entry instead of removing ours.
class AutostartEntry final : public LaunchAtLogin {
public:
    // `command` is the program to start, as a path.
    AutostartEntry(QString desktopId, QString command);

    bool isEnabled() const override;
    bool setEnabled(bool enabled, QString *error) override;

    QString path() const;

    // Where autostart entries live, the user's first.
    static QString userDirectory();
    static QStringList systemDirectories();

private:
    static bool isHidden(const QString &path);
    std::optional<QString> systemEntry() const;
    bool write(bool hidden, QString *error) const;

    QString m_desktopId;
    QString m_command;
};

} // namespace pastiva::freedesktop
