/*
 * Plays the application's sounds through one libcanberra context, held from construction to
 * destruction. A play first checks the pause that follows a failure, then gets the sound's file
 * from SoundFiles and hands its path to libcanberra. The result either starts a new pause or lifts
 * the old one.
 */
#include "platform/canberra/CanberraSoundPlayer.h"

#include <QFile>

#include <canberra.h>

namespace pastiva::canberra {

namespace {
// Long enough to keep the log quiet, short enough that a sound server
// started after us (at login) is soon used.
constexpr auto retryDelay = std::chrono::minutes(1);
} // namespace

CanberraSoundPlayer::CanberraSoundPlayer()
{
    if (ca_context_create(&m_context) != CA_SUCCESS) {
        // Without a context play() returns before it counts an attempt, and the destructor has
        // nothing to destroy.
        m_context = nullptr;
        return;
    }
    ca_context_change_props(
        m_context, CA_PROP_APPLICATION_NAME, "Pastiva", CA_PROP_APPLICATION_ID, "com.norvell.Pastiva", nullptr);
}

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (m_context != nullptr)
        ca_context_destroy(m_context);
}

QString CanberraSoundPlayer::fileName(Sound sound) const
{
    return m_files.fileName(sound);
}

void CanberraSoundPlayer::play(Sound sound)
{
    const auto now = std::chrono::steady_clock::now();
    if (m_failedAt && now - *m_failedAt < retryDelay)
        return;
    const QString file = fileName(sound);
    if (m_context == nullptr || file.isEmpty())
        return;
    ++m_attempts;
    m_lastResult = ca_context_play(m_context, 0, CA_PROP_MEDIA_FILENAME, QFile::encodeName(file).constData(),
        CA_PROP_EVENT_DESCRIPTION, sound == Sound::knock ? "Item copied back" : "Item added to the history", nullptr);
    // A failure at second 100 skips plays until second 160; skipped plays return earlier and so do
    // not extend the pause.
    m_failedAt = m_lastResult == CA_SUCCESS ? std::nullopt : std::optional(now);
}

} // namespace pastiva::canberra
