#pragma once

#include <QString>

namespace pastiva {

// Pastiva's own short sounds.
enum class Sound {
    knock, // an item went back onto the clipboard
    write, // a new item entered the history
};

// Plays the sounds through the desktop's sound server.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Starts the sound and returns at once. Without a sound server nothing
    // happens, and nothing is reported.
    virtual void play(Sound sound) = 0;

    // A file holding the sound, for a service that plays it itself (a
    // notification server); empty when there is none.
    virtual QString fileName(Sound sound) const = 0;
};

} // namespace pastiva
