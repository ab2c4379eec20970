#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace pastiva {

class Defaults;
class PanelIcon;
struct PanelMenuEntry;

namespace tray {
class StatusItem;
}

// The tray icon's twin in a desktop's own top bar (GNOME Shell's): the same
// image, faded look, clicks and menu, all taken from the tray icon, shown
// while the desktop can show it and showInStatusBar asks for it.
class PanelIconItem final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelIconItem)

public:
    PanelIconItem(PanelIcon &icon, tray::StatusItem &statusItem, Defaults &defaults, QObject *parent = nullptr);

    // The entries of `menu` as the panel shows them, each action's index in
    // `actions` its id; separators and submenus included.
    static QList<PanelMenuEntry> entriesOf(QMenu &menu, QList<QPointer<QAction>> &actions);

private:
    void update();
    void openMenu();

    PanelIcon &m_icon;
    tray::StatusItem &m_statusItem;
    Defaults &m_defaults;
    // The menu's actions as last shown, by their entries' ids.
    QList<QPointer<QAction>> m_actions;
};

} // namespace pastiva
