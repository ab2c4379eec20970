#pragma once

#include "platform/SoundPlayer.h"

#include <QList>

namespace pastiva {

// Records the sounds it was asked to play.
class FakeSoundPlayer final : public SoundPlayer {
public:
    void play(Sound sound) override { m_played.append(sound); }
    QString fileName(Sound sound) const override
    {
        return sound == Sound::knock ? QStringLiteral("/fake/Knock.wav") : QStringLiteral("/fake/Write.wav");
    }

    const QList<Sound> &played() const { return m_played; }

private:
    QList<Sound> m_played;
};

} // namespace pastiva
