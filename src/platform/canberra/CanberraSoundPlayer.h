#pragma once

#include "platform/SoundPlayer.h"
#include "platform/canberra/SoundFiles.h"

#include <chrono>
#include <optional>

struct ca_context;

namespace pastiva::canberra {

// Plays through libcanberra, which speaks to PulseAudio or PipeWire (or ALSA)
// and does nothing when there is no sound server. After a failed play the
// next minute's plays are skipped: without a sound device ALSA writes a dozen
// lines to standard error on every attempt, which would fill the journal one
// copy at a time. Main thread only.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer &) = delete;
    CanberraSoundPlayer &operator=(const CanberraSoundPlayer &) = delete;

    void play(Sound sound) override;
    QString fileName(Sound sound) const override;

    // For diagnostics: libcanberra's answer to the last play it was asked for
    // (0 when the sound started, a negative CA_ERROR_* otherwise), and how
    // many it was asked for.
    int lastResult() const { return m_lastResult; }
    int attempts() const { return m_attempts; }

private:
    SoundFiles m_files;
    ca_context *m_context = nullptr;
    int m_lastResult = 0;
    int m_attempts = 0;
    std::optional<std::chrono::steady_clock::time_point> m_failedAt;
};

} // namespace pastiva::canberra
