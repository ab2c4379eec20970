#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace pastiva {
class NotificationService;
}

namespace pastiva::gnome {

class ShellExtension;

// Tells the user, when GNOME Shell runs without Pastiva's extension, what
// Pastiva cannot do there and how to enable it: in the log at every start,
// in a notification only the first time (a file in `stateFolder` remembers
// it), so that a user who chose to go without it is not asked again.
class MissingExtensionNotice final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MissingExtensionNotice)

public:
    MissingExtensionNotice(
        ShellExtension &shell, NotificationService &notifications, QString stateFolder, QObject *parent = nullptr);

    // $XDG_STATE_HOME/Pastiva, by default ~/.local/state/Pastiva.
    static QString defaultStateFolder();

private:
    void tell();

    ShellExtension &m_shell;
    NotificationService &m_notifications;
    QString m_stateFolder;
    // An extension being enabled as we start greets us a moment later.
    QTimer m_grace;
    bool m_told = false;
};

} // namespace pastiva::gnome
