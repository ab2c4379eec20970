#pragma once

#include "platform/SoundPlayer.h"
#include "platform/canberra/SoundFiles.h"

struct ca_context;

namespace pastiva::canberra {

// Plays through libcanberra, which speaks to PulseAudio or PipeWire (or ALSA)
// and does nothing when there is no sound server. Main thread only.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer &) = delete;
    CanberraSoundPlayer &operator=(const CanberraSoundPlayer &) = delete;

    void play(Sound sound) override;
    QString fileName(Sound sound) const override;

    // libcanberra's answer to the last play() (0 when it started, a negative
    // CA_ERROR_* otherwise), for diagnostics.
    int lastResult() const { return m_lastResult; }

private:
    SoundFiles m_files;
    ca_context *m_context = nullptr;
    int m_lastResult = 0;
};

} // namespace pastiva::canberra
