#pragma once

#include "platform/HotkeyShortcut.h"

#include <QObject>
#include <QString>

#include <optional>

namespace pastiva {

// Global hotkeys: a named shortcut that reaches us whichever application has
// the keyboard. A name is registered with the desktop only while it has a
// shortcut and is enabled. Main thread only.
class HotkeyService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Sets (or, with none, removes) the shortcut of `name`.
    virtual void setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut) = 0;
    // A disabled name keeps its shortcut but is not grabbed: its key then
    // reaches the focused window as an ordinary key press.
    virtual void setEnabled(const QString &name, bool enabled) = 0;
    virtual bool isEnabled(const QString &name) const = 0;
    // Whether the desktop refused the shortcut of `name` the last time it was
    // set or enabled (another program holds that key): it is then not grabbed.
    virtual bool isRefused(const QString &name) const
    {
        Q_UNUSED(name)
        return false;
    }

signals:
    // The shortcut of `name` was pressed.
    void keyDown(const QString &name);
};

} // namespace pastiva
