#include "platform/canberra/CanberraSoundPlayer.h"

#include <QFile>

#include <canberra.h>

namespace pastiva::canberra {

CanberraSoundPlayer::CanberraSoundPlayer()
{
    if (ca_context_create(&m_context) != CA_SUCCESS) {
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
    const QString file = fileName(sound);
    if (m_context == nullptr || file.isEmpty()) {
        m_lastResult = CA_ERROR_NOTAVAILABLE;
        return;
    }
    // The first play connects to the sound server; without one every play
    // fails at once, which is all "nothing happens" needs.
    m_lastResult = ca_context_play(m_context, 0, CA_PROP_MEDIA_FILENAME, QFile::encodeName(file).constData(),
        CA_PROP_EVENT_DESCRIPTION, sound == Sound::knock ? "Item copied back" : "Item added to the history", nullptr);
}

} // namespace pastiva::canberra
