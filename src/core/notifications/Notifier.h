#pragma once

#include "platform/NotificationService.h"
#include "platform/SoundPlayer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace pastiva {

class Defaults;

// Tells the user that something entered the history or went back onto the
// clipboard: a desktop notification with the item's title, then a sound of
// ours. Asks the service each time whether it may; our own switches decide
// separately whether the text shows and the sound plays. Main thread only.
class Notifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Notifier)

public:
    Notifier(NotificationService &service, SoundPlayer &sounds, const Defaults &defaults, QObject *parent = nullptr);

    void notify(const QString &body, std::optional<Sound> sound);
    // A notice that stays until the user reads it, with one action; `onChosen`
    // runs if the user chooses it (on a server that shows actions).
    void notifyWithAction(const QString &body, const NotificationAction &action, std::function<void()> onChosen);
    // A problem the user must hear of: shown whatever the switches for
    // copies say, kept in the server's history, without a sound.
    void warn(const QString &body);

private:
    NotificationService &m_service;
    SoundPlayer &m_sounds;
    const Defaults &m_defaults;
};

} // namespace pastiva
