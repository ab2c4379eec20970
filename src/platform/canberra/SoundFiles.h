#pragma once

#include "platform/SoundPlayer.h"

#include <QHash>
#include <QMutex>
#include <QString>

namespace pastiva::canberra {

// The sounds are embedded in the program (":/sounds/Knock.wav"), so a build
// runs from anywhere; players and notification servers need files, which are
// written on first use to $XDG_CACHE_HOME/Pastiva/sounds, readable by the
// user alone, and rewritten whenever they differ from the embedded ones.
class SoundFiles final {
public:
    SoundFiles();
    explicit SoundFiles(QString directory);
    SoundFiles(const SoundFiles &) = delete;
    SoundFiles &operator=(const SoundFiles &) = delete;

    // The file of `sound`; empty when it cannot be written.
    QString fileName(Sound sound) const;

    static QString resourceName(Sound sound);

private:
    QString m_directory;
    mutable QMutex m_mutex;
    mutable QHash<Sound, QString> m_written;
};

} // namespace pastiva::canberra
