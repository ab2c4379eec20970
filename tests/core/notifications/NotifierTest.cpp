/*
 * Checks what becomes of a copy's text and sound on their way through the notifier, depending on
 * the alert and sound switches and on whether the service is there. Each test sends texts through
 * the fixture's helper, which also runs the event loop, and then looks at what the fake service
 * was given and what the fake player played.
 */
#include "core/notifications/Notifier.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/fake/FakeNotificationService.h"
#include "platform/fake/FakeSoundPlayer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

class NotifierTest : public testing::Test {
protected:
    // Events are processed twice, so that work queued during the first pass gets its turn before a
    // test looks at the fakes.
    void notify(const QString &body, std::optional<Sound> sound)
    {
        m_notifier.notify(body, sound);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_directory;
    Defaults m_defaults{m_directory.path()};
    FakeSoundPlayer m_sounds;
    // The service and the notifier share one player, which has to be declared before both.
    FakeNotificationService m_service{&m_sounds};
    Notifier m_notifier{m_service, m_sounds, m_defaults};
};

TEST_F(NotifierTest, ShowsTheTitleAndPlaysTheSound)
{
    notify(u"copied text"_s, Sound::write);
    notify(u"second"_s, Sound::knock);
    ASSERT_EQ(m_service.delivered().size(), 2);
    EXPECT_EQ(m_service.delivered()[0].body, u"copied text"_s);
    EXPECT_EQ(m_service.delivered()[0].sound, Sound::write);
    EXPECT_EQ(m_service.authorizationRequests(), 2); // asked every time

    // A copy is no news that servers should keep or push forward.
    EXPECT_EQ(m_service.delivered()[0].urgency, Notification::Urgency::low);
    EXPECT_TRUE(m_service.delivered()[0].transient);

    // A long copy is cut to one line of a bubble.
    notify(QString(5000, u'x'), Sound::write);
    notify(u"first line\n\n  second\r\nthird"_s, Sound::write);
    ASSERT_EQ(m_service.delivered().size(), 4);
    // 79 letters and the ellipsis make 80 characters.
    EXPECT_EQ(m_service.delivered()[2].body, QString(79, u'x') + QChar(0x2026));
    // A run of line breaks and spaces shrinks to one space, \r\n included.
    EXPECT_EQ(m_service.delivered()[3].body, u"first line second third"_s);
}

TEST_F(NotifierTest, FollowsTheAlertAndSoundSwitches)
{
    ASSERT_TRUE(m_defaults.setValue(Keys::notificationAlerts, false).ok());
    notify(u"quiet"_s, Sound::write);
    EXPECT_TRUE(m_service.delivered().isEmpty());
    // Without an alert the sound still plays, straight on the player.
    EXPECT_EQ(m_sounds.played(), QList<Sound>{Sound::write});

    ASSERT_TRUE(m_defaults.setValue(Keys::notificationAlerts, true).ok());
    ASSERT_TRUE(m_defaults.setValue(Keys::notificationSounds, false).ok());
    notify(u"silent"_s, Sound::write);
    ASSERT_EQ(m_service.delivered().size(), 1);
    EXPECT_EQ(m_service.delivered()[0].sound, std::nullopt);

    // Both off: the service is not even asked.
    ASSERT_TRUE(m_defaults.setValue(Keys::notificationAlerts, false).ok());
    const auto asked = m_service.authorizationRequests();
    notify(u"unseen"_s, Sound::write);
    EXPECT_EQ(m_service.authorizationRequests(), asked);
    EXPECT_EQ(m_service.delivered().size(), 1);
    EXPECT_EQ(m_sounds.played(), QList<Sound>{Sound::write});
}

TEST_F(NotifierTest, WithoutAServiceNothingHappensAndFailuresAreLogged)
{
    // Both switches are on here, yet the sound is dropped along with the notification that cannot
    // be shown.
    m_service.setAvailable(false);
    notify(u"nobody listens"_s, Sound::write);
    EXPECT_TRUE(m_service.delivered().isEmpty());
    EXPECT_TRUE(m_sounds.played().isEmpty());

    m_service.setAvailable(true);
    m_service.failNextPost(u"org.freedesktop.DBus.Error.NoReply: timeout"_s);
    // A message handler is a plain function pointer, so the lambda cannot capture and reaches the
    // list only because it is static. Clearing it keeps a repeated run in one process from seeing
    // old warnings.
    static QStringList warnings;
    warnings.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    notify(u"secret text"_s, Sound::write);
    // Put back before the assertions, because a failing ASSERT leaves the test at once and the
    // handler would stay installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1);
    // The warning carries the error but not the body, so copied text stays out of the log.
    EXPECT_EQ(warnings[0], u"Failed to deliver notification: org.freedesktop.DBus.Error.NoReply: timeout"_s);
    EXPECT_TRUE(m_sounds.played().isEmpty());
}

} // namespace
