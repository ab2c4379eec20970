/*
 * Runs the notification service on a private message bus, against the real server dunst, against a
 * recording server and against none. The service answers through callbacks, which Answers
 * collects, so a test posts, waits until the expected number of answers is there and then checks
 * what the server received and which sounds were played locally. The recording server's
 * capabilities decide whether the sound, the actions and the escaping of the body are left to the
 * server.
 */
#include "platform/dbus/DBusNotificationService.h"

#include "platform/fake/FakeSoundPlayer.h"
#include "platform/x11/HelperWindow.h"
#include "support/PrivateBus.h"
#include "support/XvfbServer.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <csignal>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace pastiva::test {

// A notification server of our own on the private bus, to see what we send and
// to answer as other servers do.
class RecordingServer final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // May be changed while the server runs, to look like another server that took over the name.
    QStringList capabilities;
    bool refuse = false;
    // This list, the bodies and the actions grow together, by one entry for each accepted
    // notification; a refused one leaves no trace.
    QList<QVariantMap> hints;
    QStringList bodies;
    QList<QStringList> actions;

public slots:
    // Slots are exported under their C++ names, so these must match the D-Bus methods, capitals
    // included.
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &body,
        const QStringList &notificationActions, const QVariantMap &notificationHints, int)
    {
        // After an error reply the returned value is not sent; it is there only to satisfy the
        // signature.
        if (refuse) {
            sendErrorReply(QStringLiteral("org.example.Error.Full"), QStringLiteral("too many notifications"));
            return 0;
        }
        hints << notificationHints;
        bodies << body;
        actions << notificationActions;
        // The size after adding gives the ids 1, 2 and so on. Zero is not a valid id in the
        // protocol.
        return uint(hints.size());
    }
};

} // namespace pastiva::test

namespace {

using pastiva::test::endWithTheTest;
using pastiva::test::PrivateBus;

const auto notifications = u"org.freedesktop.Notifications"_s;

// What the service answered, once it has.
struct Answers {
    // Empty until the answer comes, which tells "not yet" from "no".
    std::optional<bool> authorized;
    // One entry per finished post in order of arrival: empty for a delivered one, the error text
    // for a failed one.
    QList<std::optional<QString>> deliveries;

    NotificationService::AuthorizationCallback authorization()
    {
        // The callbacks keep a pointer to this object, so it must outlive the service's pending
        // calls.
        return [this](bool answer) { authorized = answer; };
    }
    NotificationService::DeliveryCallback delivery()
    {
        return [this](const std::optional<QString> &error) { deliveries << error; };
    }
};

class DBusNotificationServiceTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a bus.
    void SetUp() override { ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start"; }

    PrivateBus m_bus;
    FakeSoundPlayer m_sounds;
    Answers m_answers;
};

TEST_F(DBusNotificationServiceTest, ShowsNotificationsOnARealServerAndPlaysTheirSound)
{
    test::XvfbServer display;
    ASSERT_TRUE(display.isRunning()) << display.error().toStdString();
    QTemporaryDir directory;
    QFile config(directory.filePath(u"dunstrc"_s));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[global]\n    timeout = 0\n"); // shown until closed, however slow the test
    // dunst's history tells no hints: a rule marks the ones that came low and transient.
    config.write("[quiet]\n    match_transient = yes\n    msg_urgency = low\n    set_category = quiet\n");
    config.close();
    auto environment = QProcessEnvironment::systemEnvironment();
    // Sends dunst to the private bus, so that it neither takes nor finds the name on the session
    // bus of the user.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus.address());
    QProcess dunst;
    endWithTheTest(dunst);
    dunst.setProcessEnvironment(environment);
    dunst.setProcessChannelMode(QProcess::ForwardedChannels);
    dunst.start(u"dunst"_s, {u"-config"_s, config.fileName()});
    QDBusConnection bus = m_bus.connect();
    // The process is started before it owns the name; a post sent earlier would find no server.
    ASSERT_TRUE(test::waitFor([&] { return bus.interface()->isServiceRegistered(notifications).value(); }));

    dbus::DBusNotificationService service(m_sounds, bus);
    service.requestAuthorization(m_answers.authorization());
    ASSERT_TRUE(test::waitFor([&] { return m_answers.authorized.has_value(); }));
    EXPECT_EQ(m_answers.authorized, true);

    service.post({u"Pastiva"_s, u"first copy"_s, u"edit-paste"_s, Sound::write}, m_answers.delivery());
    service.post({u"Pastiva"_s, u"second copy"_s, {}, Sound::knock}, m_answers.delivery());
    // dunst reads bodies as markup: a copied tag must reach it as text.
    service.post({u"Pastiva"_s, u"a <i>b</i> & c"_s, {}, std::nullopt}, m_answers.delivery());
    // The one post that is both low in urgency and transient, as the rule in the configuration
    // demands.
    service.post(
        {u"Pastiva"_s, u"quiet copy"_s, {}, std::nullopt, Notification::Urgency::low, true}, m_answers.delivery());
    ASSERT_TRUE(test::waitFor([&] { return m_answers.deliveries.size() == 4; }));
    EXPECT_EQ(m_answers.deliveries, QList<std::optional<QString>>(4, std::nullopt));
    EXPECT_EQ(m_sounds.played(), (QList<Sound>{Sound::write, Sound::knock})) << "dunst plays no sounds itself";

    // What dunst shows, read back through its own tool.
    const auto dunstctl = [&](const QStringList &arguments) {
        // Each call runs the tool anew and waits up to ten seconds; the output is trimmed so that
        // a count compares as "4".
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(u"dunstctl"_s, arguments);
        process.waitForFinished(10000);
        return process.readAllStandardOutput().trimmed();
    };
    // An accepted notification need not be on screen yet, so the count is polled.
    EXPECT_TRUE(test::waitFor([&] { return dunstctl({u"count"_s, u"displayed"_s}) == "4"; }));
    // Only closed notifications are in the history, which is read next.
    dunstctl({u"close-all"_s});
    QJsonArray history;
    EXPECT_TRUE(test::waitFor([&] {
        // The notifications are in the first of the arrays under "data". The history is read again
        // until four have arrived, as closing takes a moment.
        history = QJsonDocument::fromJson(dunstctl({u"history"_s}))[u"data"_s][0].toArray();
        return history.size() == 4;
    }));
    QStringList bodies;
    for (const auto &entry : std::as_const(history)) {
        EXPECT_EQ(entry[u"appname"_s][u"data"_s].toString(), u"Pastiva");
        EXPECT_EQ(entry[u"summary"_s][u"data"_s].toString(), u"Pastiva");
        const auto body = entry[u"body"_s][u"data"_s].toString();
        // The rule sets the category only if both hints arrived, so "quiet" on this body proves
        // the two, and an empty category on the others proves that they were sent without.
        EXPECT_EQ(entry[u"category"_s][u"data"_s].toString(), body == u"quiet copy" ? u"quiet"_s : QString())
            << body.toStdString();
        bodies << body;
    }
    // Sorted, so that the check does not depend on the order of the history.
    bodies.sort();
    // The history gives the body as it was received, still escaped: "<i>" appears as "&lt;i&gt;".
    EXPECT_EQ(
        bodies, QStringList({u"a &lt;i&gt;b&lt;/i&gt; &amp; c"_s, u"first copy"_s, u"quiet copy"_s, u"second copy"_s}));

    // The wait lets dunst leave before the display and the bus it uses are taken down.
    dunst.terminate();
    dunst.waitForFinished(5000);
}

TEST_F(DBusNotificationServiceTest, GivesTheSoundToAServerThatPlaysSoundsAndReportsRefusals)
{
    test::RecordingServer server;
    server.capabilities = {u"body"_s, u"sound"_s};
    // Server and service each get a connection from the bus, as two programs would.
    QDBusConnection serverBus = m_bus.connect();
    ASSERT_TRUE(
        serverBus.registerObject(u"/org/freedesktop/Notifications"_s, &server, QDBusConnection::ExportAllSlots));
    // The name is taken after the object is registered: whoever sees the name can call the methods
    // at once.
    ASSERT_TRUE(serverBus.registerService(notifications));

    dbus::DBusNotificationService service(m_sounds, m_bus.connect());
    service.post({u"Pastiva"_s, u"text"_s, {}, Sound::knock}, m_answers.delivery());
    ASSERT_TRUE(test::waitFor([&] { return m_answers.deliveries.size() == 1; }));
    EXPECT_EQ(m_answers.deliveries[0], std::nullopt);
    ASSERT_EQ(server.hints.size(), 1);
    // The server gets the path of a file, so the player is asked for the name but not for the
    // sound itself.
    EXPECT_EQ(server.hints[0].value(u"sound-file"_s), m_sounds.fileName(Sound::knock));
    EXPECT_EQ(server.hints[0].value(u"desktop-entry"_s), u"com.norvell.Pastiva"_s);
    EXPECT_TRUE(m_sounds.played().isEmpty()) << "the server plays it";

    server.refuse = true;
    service.post({u"Pastiva"_s, u"text"_s, {}, Sound::write}, m_answers.delivery());
    ASSERT_TRUE(test::waitFor([&] { return m_answers.deliveries.size() == 2; }));
    // The error's name and its message, joined by a colon.
    EXPECT_EQ(m_answers.deliveries[1], u"org.example.Error.Full: too many notifications"_s);

    server.refuse = false;
    // The same service object is used on, so it must not rely on the capabilities it learned for
    // the first post.
    server.capabilities = {u"body"_s}; // another server took over: ours plays the sound now
    service.post({u"Pastiva"_s, u"text"_s, {}, Sound::write}, m_answers.delivery());
    ASSERT_TRUE(test::waitFor([&] { return m_answers.deliveries.size() == 3; }));
    EXPECT_FALSE(server.hints.last().contains(u"sound-file"_s));
    // Two posts asked for this sound but only one was shown: the refused one must not be heard.
    EXPECT_EQ(m_sounds.played(), QList<Sound>{Sound::write});
}

TEST_F(DBusNotificationServiceTest, TheActionChosenOnTheServerIsCalledOnce)
{
    test::RecordingServer server;
    server.capabilities = {u"body"_s, u"actions"_s};
    QDBusConnection serverBus = m_bus.connect();
    ASSERT_TRUE(
        serverBus.registerObject(u"/org/freedesktop/Notifications"_s, &server, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService(notifications));
    // Emitted on the connection that owns the name, as a real server's signals are.
    const auto emitSignal = [&](const QString &name, const QVariantList &arguments) {
        auto message = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s, notifications, name);
        message.setArguments(arguments);
        serverBus.send(message);
    };

    dbus::DBusNotificationService service(m_sounds, m_bus.connect());
    QStringList chosen;
    Notification notification{u"Pastiva"_s, u"Not kept"_s, {}, std::nullopt};
    notification.actions = {{u"keep"_s, u"Keep it"_s}};
    // Both posts offer the same key, so the callbacks add a word of their own to show which was
    // called. The server numbers them 1 and 2.
    service.post(notification, m_answers.delivery(), [&](const QString &key) { chosen << u"first "_s + key; });
    service.post(notification, m_answers.delivery(), [&](const QString &key) { chosen << u"second "_s + key; });
    ASSERT_TRUE(test::waitFor([&] { return m_answers.deliveries.size() == 2; }));
    EXPECT_EQ(server.actions[0], (QStringList{u"keep"_s, u"Keep it"_s}));

    // The ids are written as unsigned because D-Bus signals carry their argument types, and this
    // one has an unsigned id.
    emitSignal(u"ActionInvoked"_s, {1u, u"keep"_s});
    emitSignal(u"ActionInvoked"_s, {1u, u"keep"_s}); // once only
    emitSignal(u"ActionInvoked"_s, {7u, u"keep"_s}); // another program's notification
    emitSignal(u"NotificationClosed"_s, {2u, 2u}); // dismissed: its action is gone
    emitSignal(u"ActionInvoked"_s, {2u, u"keep"_s});
    ASSERT_TRUE(test::waitFor([&] { return !chosen.isEmpty(); }));
    // The wait ends with the first choice; this gives the signals that came in behind it a chance
    // to be handled, so that a wrong second call would show.
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, QStringList{u"first keep"_s});

    // A server without actions is sent none.
    server.capabilities = {u"body"_s};
    // A new service on the same server, so nothing is left over from the posts with actions.
    dbus::DBusNotificationService plain(m_sounds, m_bus.connect());
    plain.post(notification, m_answers.delivery(), [](const QString &) {});
    ASSERT_TRUE(test::waitFor([&] { return m_answers.deliveries.size() == 3; }));
    EXPECT_TRUE(server.actions.last().isEmpty());
}

TEST_F(DBusNotificationServiceTest, TheBodyIsEscapedForAServerThatReadsMarkup)
{
    // Escaping depends on "body-markup" alone. With it, "a < b && c > d" has each sign replaced,
    // both ampersands separately; without it the same text must go out unchanged, or the user
    // would read the entities.
    const struct {
        QStringList capabilities;
        QString body, sent;
    } cases[] = {
        {{u"body"_s, u"body-markup"_s}, u"x <i>it</i> y"_s, u"x &lt;i&gt;it&lt;/i&gt; y"_s},
        {{u"body"_s, u"body-markup"_s}, u"a < b && c > d"_s, u"a &lt; b &amp;&amp; c &gt; d"_s},
        {{u"body"_s}, u"a < b && c > d"_s, u"a < b && c > d"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        // A new server for each pass, so the body just sent is the first and only one in its list.
        test::RecordingServer server;
        server.capabilities = c.capabilities;
        QDBusConnection serverBus = m_bus.connect();
        ASSERT_TRUE(
            serverBus.registerObject(u"/org/freedesktop/Notifications"_s, &server, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serverBus.registerService(notifications));
        dbus::DBusNotificationService service(m_sounds, m_bus.connect());
        service.post({u"Pastiva"_s, c.body, {}, std::nullopt}, m_answers.delivery());
        ASSERT_TRUE(test::waitFor([&] { return server.bodies.size() == 1; }));
        EXPECT_EQ(server.bodies[0], c.sent);
        // Name and path are given back, so that the next pass can register its own server.
        serverBus.unregisterService(notifications);
        serverBus.unregisterObject(u"/org/freedesktop/Notifications"_s);
    }
}

TEST_F(DBusNotificationServiceTest, WithoutAServerAnswersNotAuthorisedAndPostsNothing)
{
    dbus::DBusNotificationService service(m_sounds, m_bus.connect());
    service.requestAuthorization(m_answers.authorization());
    // Posted without waiting for the authorization, so both requests have to cope with the missing
    // server.
    service.post({u"Pastiva"_s, u"text"_s, {}, Sound::write}, m_answers.delivery());
    ASSERT_TRUE(test::waitFor([&] { return m_answers.authorized && m_answers.deliveries.size() == 1; }));
    EXPECT_EQ(m_answers.authorized, false);
    // Stops here if the post was reported as delivered, since the next check reads the error text.
    ASSERT_TRUE(m_answers.deliveries[0]);
    // Only the error's name is compared; the message behind it comes from the bus daemon and may
    // be worded differently.
    EXPECT_TRUE(m_answers.deliveries[0]->startsWith(u"org.freedesktop.DBus.Error.ServiceUnknown"_s))
        << m_answers.deliveries[0]->toStdString();
    // A sound belongs to a notification that was shown, so a failed post stays silent.
    EXPECT_TRUE(m_sounds.played().isEmpty());
}

} // namespace

#include "DBusNotificationServiceTest.moc"
