/*
 * Copies embedded sounds to files on disk and hands out their paths. The first request for a sound
 * reads the resource, prepares the directory and writes the file if its contents differ; the path
 * is then remembered, so later requests touch no file. One mutex covers both the lookup and the
 * writing.
 */
#include "platform/canberra/SoundFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace pastiva::canberra {

namespace {

QString baseName(Sound sound)
{
    switch (sound) {
    case Sound::knock:
        return u"Knock"_s;
    case Sound::write:
        return u"Write"_s;
    }
    return {};
}

// Each missing level is made readable by the user alone.
bool makePrivateDirectory(const QString &path)
{
    // With only /a present, a call for /a/b/c first creates /a/b through the recursion, then c.
    const QString parent = QFileInfo(path).path();
    if (!QFileInfo::exists(parent) && !makePrivateDirectory(parent))
        return false;
    // mkdir() also fails when the directory is already there, which counts as success; its
    // permissions then stay as they are.
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || QFileInfo(path).isDir();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SoundFiles::SoundFiles()
    : SoundFiles(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Pastiva/sounds"_L1)
{
}

SoundFiles::SoundFiles(QString directory)
    : m_directory(std::move(directory))
{
}

QString SoundFiles::resourceName(Sound sound)
{
    return ":/sounds/"_L1 + baseName(sound) + ".wav"_L1;
}

QString SoundFiles::fileName(Sound sound) const
{
    QMutexLocker locker(&m_mutex);
    if (const auto it = m_written.constFind(sound); it != m_written.cend())
        return *it;
    const QByteArray embedded = contents(resourceName(sound));
    const QString path = m_directory + u'/' + baseName(sound) + ".wav"_L1;
    // A failure is not remembered, so the next request tries again from the start.
    if (embedded.isEmpty() || !makePrivateDirectory(m_directory))
        return {};
    // A missing or unreadable file reads as empty, which differs from the embedded sound and leads
    // to a write.
    if (contents(path) != embedded) {
        QSaveFile file(path);
        // QSaveFile replaces the target only at commit(), so a step that fails before it leaves
        // the old file whole.
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(embedded) != embedded.size() || !file.commit())
            return {};
    }
    m_written.insert(sound, path);
    return path;
}

} // namespace pastiva::canberra
