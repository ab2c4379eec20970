#pragma once

#include "platform/HotkeyService.h"

#include <QObject>
#include <QString>

#include <functional>

namespace pastiva {

class NotificationService;

// Says what became of the popup's hotkey once the desktop has told: in the
// log each time (the desktop bound it, gave it no key, or another program
// holds it), and once by notification when no key opens the popup any more,
// with what to do about it. Nothing while the desktop has yet to answer.
class HotkeyNotice final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HotkeyNotice)

public:
    // `chord` describes the shortcut wanted now ("Shift+Super+C"); empty when
    // there is none.
    HotkeyNotice(HotkeyService &hotkeys, NotificationService &notifications, std::function<QString()> chord,
        QObject *parent = nullptr);

    // The shortcut changed: what the service made of it is told once settled.
    void shortcutChanged();

private:
    void report();
    void notify(HotkeyService::MissingKey missing, const QString &chord);

    HotkeyService &m_hotkeys;
    NotificationService &m_notifications;
    std::function<QString()> m_chord;
    bool m_notified = false;
};

} // namespace pastiva
