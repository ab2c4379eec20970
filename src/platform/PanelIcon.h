#pragma once

#include "platform/EventModifierFlags.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

namespace pastiva {

// One entry of the panel icon's menu: a separator when it has no text, a
// submenu when another entry names it as parent (-1: the menu itself).
struct PanelMenuEntry {
    int id = 0;
    int parent = -1;
    QString text;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;

    friend bool operator==(const PanelMenuEntry &, const PanelMenuEntry &) = default;
};

// An icon the desktop itself shows in its top bar, where it has no tray
// (GNOME Shell, through Pastiva's extension): it shows what it is told and
// reports its clicks; what a click does is ours to decide. Main thread only.
class PanelIcon : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the desktop can show it now.
    virtual bool isAvailable() const = 0;
    // `image` names one of the menuIcon setting's drawings by its stored
    // value; `faded` is the look while nothing is recorded; `title` is shown
    // beside it (empty: none).
    virtual void show(bool visible, const QString &image, bool faded, const QString &title) = 0;
    // Opens the menu under the icon.
    virtual void showMenu(const QList<PanelMenuEntry> &entries) = 0;

signals:
    void availabilityChanged(bool available);
    // The icon's area on the desktop, in the coordinates of our windows.
    void clicked(Qt::MouseButton button, pastiva::EventModifierFlags modifiers, const QRect &geometry);
    void menuEntryChosen(int id);
};

} // namespace pastiva
