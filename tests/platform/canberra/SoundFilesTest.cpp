/*
 * Checks the embedded sounds and the copies of them written for players. A small WAVE reader
 * measures format, length and loudness of the embedded data. The second test then asks for a file
 * name, which writes the file, and compares content and permissions, also after the file was
 * changed.
 */
#include "platform/canberra/SoundFiles.h"

#include "support/TemporaryHome.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pastiva;
using namespace pastiva::canberra;
using namespace Qt::StringLiterals;

namespace {

// The fields start at zero and are filled in from two chunks: the first four from "fmt ", the
// length and the peak from "data".
struct WaveFormat {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
    int peak = 0; // of the absolute sample values
};

// Reads a RIFF/WAVE file chunk by chunk; none when it is not one.
std::optional<WaveFormat> readWave(const QByteArray &bytes)
{
    // The header has 12 bytes: "RIFF", a size that is not checked here, and "WAVE".
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    WaveFormat wave;
    bool hasFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const auto size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        // A chunk that claims more bytes than are left means a cut-off file; it is rejected before
        // its body is read.
        if (at + 8 + qsizetype(size) > bytes.size())
            return std::nullopt;
        // Offsets 8 and 12 hold the byte rate and the block size, which follow from the other
        // values and are skipped.
        if (id == "fmt ") {
            wave.format = qFromLittleEndian<quint16>(body);
            wave.channels = qFromLittleEndian<quint16>(body + 2);
            wave.rate = int(qFromLittleEndian<quint32>(body + 4));
            wave.bits = qFromLittleEndian<quint16>(body + 14);
            hasFormat = true;
        } else if (id == "data" && hasFormat && wave.bits == 16 && wave.channels > 0 && wave.rate > 0) {
            // A sample has two bytes: 17640 bytes in mono at 44100 Hz are 17640 / 88200 = 0.2
            // seconds.
            wave.seconds = double(size) / (2.0 * wave.channels * wave.rate);
            // The condition leaves out an odd last byte. Samples are widened to int first, because
            // the absolute value of -32768 does not fit 16 bits.
            for (quint32 i = 0; i + 1 < size; i += 2)
                wave.peak = qMax(wave.peak, qAbs(int(qFromLittleEndian<qint16>(body + i))));
            return wave;
        }
        // Chunks start at even offsets, so one of odd size is followed by a padding byte: size 5
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

TEST(SoundFilesTest, AreShortQuietMonoWaves)
{
    for (const auto sound : {Sound::knock, Sound::write}) {
        QFile file(SoundFiles::resourceName(sound));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const auto wave = readWave(file.readAll());
        ASSERT_TRUE(wave) << file.fileName().toStdString();
        EXPECT_EQ(wave->format, 1); // PCM
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->rate, 44100);
        EXPECT_EQ(wave->bits, 16);
        EXPECT_GT(wave->seconds, 0.1);
        EXPECT_LT(wave->seconds, 0.3);
        EXPECT_GT(wave->peak, 3000) << "audible";
        EXPECT_LT(wave->peak, 32767) << "not clipped";
    }
}

TEST(SoundFilesTest, AreWrittenForPlayersReadableByTheUserAlone)
{
    test::TemporaryHome home;
    const QString directory = home.path() + "/cache/Pastiva/sounds"_L1;
    QFile resource(SoundFiles::resourceName(Sound::knock));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    // The embedded bytes are the reference for both comparisons below.
    const QByteArray embedded = resource.readAll();

    const QString path = SoundFiles().fileName(Sound::knock);
    EXPECT_EQ(path, directory + "/Knock.wav"_L1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), embedded);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(directory).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Closed here so that the same QFile can be opened again for writing.
    file.close();

    // A file changed behind our back (or by an older version) is replaced.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a sound");
    file.close();
    // The path stays the same while the content is restored, so the existence of the file alone
    // must not count as enough.
    EXPECT_EQ(SoundFiles().fileName(Sound::knock), path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), embedded);

    // No directory can be created under /proc, and the failure shows as an empty name.
    EXPECT_EQ(SoundFiles(u"/proc/no/such/place"_s).fileName(Sound::write), QString()) << "unwritable";
}

} // namespace
