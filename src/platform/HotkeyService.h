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
    // Why `name`, which has a shortcut and is enabled, opens nothing by key.
    enum class MissingKey {
        none, // it has its key (or wants none)
        held, // another program holds the key: the desktop refused it
        notGiven, // the desktop took the shortcut but gave it no key
        noService, // nothing here can bind a global key
    };
    virtual MissingKey missingKey(const QString &name) const
    {
        return isRefused(name) ? MissingKey::held : MissingKey::none;
    }
    // False while the desktop has yet to tell what became of the keys:
    // missingKey() may still change then, and settled() follows.
    virtual bool isSettled() const { return true; }
    // The key of `name` as the desktop names it, where the desktop picks it
    // (a portal); empty elsewhere, or without a key.
    virtual QString boundKey(const QString &name) const
    {
        Q_UNUSED(name)
        return {};
    }

signals:
    // What became of the keys is known now, or changed without a call here.
    void settled();
    // The shortcut of `name` was pressed.
    void keyDown(const QString &name);
};

} // namespace pastiva
