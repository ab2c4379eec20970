#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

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
    // `grace`: how long the Shell may take to greet us after saying it has
    // no extension (one being enabled as we start).
    MissingExtensionNotice(ShellExtension &shell, NotificationService &notifications, QString stateFolder,
        std::chrono::milliseconds grace = std::chrono::seconds(3), QObject *parent = nullptr);

    // $XDG_STATE_HOME/Pastiva, by default ~/.local/state/Pastiva.
    static QString defaultStateFolder();

private:
    void tell();

    ShellExtension &m_shell;
    NotificationService &m_notifications;
    QString m_stateFolder;
    QTimer m_grace;
    bool m_told = false;
};

} // namespace pastiva::gnome
