/*
 * Checks that a missing sound device makes playing fail without harm and without a retry for each
 * sound. The environment directs libcanberra to a device that does not exist before the player is
 * made.
 */
#include "platform/canberra/CanberraSoundPlayer.h"

#include "support/TemporaryHome.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::canberra;

namespace {

TEST(CanberraSoundPlayerTest, PlaysQuietlyWithoutASoundDevice)
{
    test::TemporaryHome home;
    // ALSA, present wherever libcanberra is, on a device that does not exist.
    const QByteArray saved[] = {qgetenv("CANBERRA_DRIVER"), qgetenv("CANBERRA_DEVICE")};
    qputenv("CANBERRA_DRIVER", "alsa");
    qputenv("CANBERRA_DEVICE", "pastiva-test-no-such-device");
    {
        // The block ends the player's life before the environment is put back.
        CanberraSoundPlayer player;
        EXPECT_TRUE(QFileInfo::exists(player.fileName(Sound::write)));
        player.play(Sound::knock);
        // libcanberra reports errors as negative numbers.
        EXPECT_LT(player.lastResult(), 0);
        player.play(Sound::write);
        EXPECT_EQ(player.attempts(), 1) << "no new attempt right after a failed one";
    }
    qputenv("CANBERRA_DRIVER", saved[0]);
    qputenv("CANBERRA_DEVICE", saved[1]);
}

} // namespace
