#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace pastiva {

class RecordingPause;

namespace tray {

// One entry of the tray icon's menu, apart from any widget.
struct StatusMenuEntry {
    enum class Kind {
        action, // chosen by its id
        submenu, // its children
        note, // a line that tells, and does nothing
        separator,
    };
    Kind kind = Kind::action;
    QString id;
    QString text;
    QKeySequence shortcut;
    QList<StatusMenuEntry> children;

    friend bool operator==(const StatusMenuEntry &, const StatusMenuEntry &) = default;
};

// What the tray icon's menu holds and what its entries do: the windows,
// pausing recording, updates and quitting. The tray's QMenu is made from it,
// and any other panel's menu can be: the entries and their ids are the whole
// of it.
class StatusMenuModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusMenuModel)

public:
    struct Actions {
        std::function<void()> openPreferences;
        std::function<void()> openAbout;
        // None when the program was built without an update feed: the
        // system's packages bring its updates, and the entry is left out.
        std::function<void()> checkForUpdates;
        std::function<void()> quit;
    };

    StatusMenuModel(RecordingPause &pause, Actions actions, QObject *parent = nullptr);

    QList<StatusMenuEntry> entries() const;
    // Does what the action of `id` does; false when there is none.
    bool trigger(const QString &id);

    // How the pause reads where the menu or the icon's tooltip tells it.
    QString pauseNote() const;

signals:
    // entries() answers differently now.
    void changed();

private:
    QList<StatusMenuEntry> pauseEntries() const;

    RecordingPause &m_pause;
    Actions m_actions;
};

} // namespace tray
} // namespace pastiva
