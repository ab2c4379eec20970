/*
 * Checks how the hotkey service talks to the desktop portal, with a fake portal on a private bus
 * in place of the real one. The fake records what each session and binding call carried, then
 * answers with a request path and a Response signal on that path. Tests set shortcuts on the
 * service, wait until the fake's lists or the service's signals show the effect, and compare.
 * Where a fake is used, it is on the bus before the service starts, so the first call already
 * finds it.
 */
#include "platform/portal/PortalHotkeyService.h"

#include "platform/fake/FakeKeyCodeMapper.h"
#include "support/PrivateBus.h"
#include "support/QtPrinting.h"
#include "support/Wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::portal;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString shortcutsInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;

// One shortcut as the portal received it.
struct Received {
    QString id;
    QVariantMap properties;
    friend bool operator==(const Received &, const Received &) = default;
};

// Found by GoogleTest for failure messages. The map is walked in key order, so a shortcut prints
// as "popup{ description=Open the popup preferred_trigger=LOGO+SHIFT+c }".
void PrintTo(const Received &received, std::ostream *out)
{
    *out << received.id.toStdString() << '{';
    for (auto it = received.properties.cbegin(); it != received.properties.cend(); ++it)
        *out << ' ' << it.key().toStdString() << '=' << it.value().toString().toStdString();
    *out << " }";
}

// Writes the D-Bus structure (sa{sv}): the id, then the properties. The order is the wire format,
// so the reading operator has to match it.
QDBusArgument &operator<<(QDBusArgument &argument, const Received &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Registering the type with QtDBus takes both operators, so this one is needed even though
// shortcutsOf() reads the fields itself.
const QDBusArgument &operator>>(const QDBusArgument &argument, Received &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

QList<Received> shortcutsOf(const QVariant &value)
{
    QList<Received> shortcuts;
    // QtDBus leaves a nested array of structures marshalled, wrapped in a QDBusArgument. It is
    // const so that the reading overloads of beginArray() and beginStructure() are chosen, not the
    // writing ones.
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        Received received;
        argument.beginStructure();
        argument >> received.id >> received.properties;
        argument.endStructure();
        shortcuts << received;
    }
    argument.endArray();
    return shortcuts;
}

} // namespace

// The macro specializes a Qt template and must stand at global scope, so the unnamed namespace is
// closed before it and opened again after.
Q_DECLARE_METATYPE(Received)

namespace {

// The desktop portal's GlobalShortcuts interface as KDE's answers it: every
// request is granted at once, and the test presses the keys.
class FakePortal final : public QDBusVirtualObject {
public:
    explicit FakePortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        // Both types must be registered before listedShortcuts() puts a list of them into a
        // message; the list is marshalled through the element's operators.
        qDBusRegisterMetaType<Received>();
        qDBusRegisterMetaType<QList<Received>>();
        // The object comes before the name: a caller that sees the name on the bus then finds the
        // object there too.
        m_bus.registerVirtualObject(portalPath, this);
        m_bus.registerService(u"org.freedesktop.portal.Desktop"_s);
    }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        const auto arguments = message.arguments();
        // Tested first, since the branches below go by the member name alone. Whichever property
        // is asked for, the answer is an unsigned 1 inside a variant.
        if (message.interface() == u"org.freedesktop.DBus.Properties"_s) {
            m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(1u))));
            return true;
        }
        if (message.member() == u"CreateSession"_s) {
            const auto options = qdbus_cast<QVariantMap>(arguments.value(0));
            sessionTokens << options.value(u"session_handle_token"_s).toString();
            createdWith << shortcutsOf(options.value(u"shortcuts"_s));
            // The token ends the path, so "pastiva" gives .../session/1_1/pastiva. That lets a
            // test recognize the session by its ending.
            const QString session = u"/org/freedesktop/portal/desktop/session/1_1/"_s + sessionTokens.back();
            answer(message, options, {{u"session_handle"_s, session}});
            return true;
        }
        if (message.member() == u"BindShortcuts"_s) {
            // Recorded before the answer goes out, so a listing requested after that answer sees
            // this binding.
            boundSessions << qdbus_cast<QDBusObjectPath>(arguments.value(0)).path();
            bound << shortcutsOf(arguments.value(1));
            // The options, which hold the request's token, are the fourth argument here but the
            // first of CreateSession and the second of ListShortcuts.
            answer(message, qdbus_cast<QVariantMap>(arguments.value(3)), {});
            return true;
        }
        if (message.member() == u"ListShortcuts"_s) {
            // As KDE's: every bound shortcut, with the key it got, if any.
            answer(message, qdbus_cast<QVariantMap>(arguments.value(1)), {{u"shortcuts"_s, listedShortcuts()}});
            return true;
        }
        // Tells QtDBus that the call was not handled, so the caller gets an error reply.
        return false;
    }

    // The shortcuts of the last binding, each with its key, but those of
    // `keyless`, which another shortcut holds.
    QVariant listedShortcuts() const
    {
        QList<Received> listed;
        // With nothing bound yet the index is -1, for which value() gives an empty list, so the
        // listing is empty too.
        for (const auto &shortcut : bound.value(bound.size() - 1)) {
            const QString key = keyless.contains(shortcut.id) ? QString() : u"Meta+Shift+C"_s;
            listed << Received{shortcut.id,
                {{u"description"_s, shortcut.properties.value(u"description"_s)}, {u"trigger_description"_s, key}}};
        }
        return QVariant::fromValue(listed);
    }

    // The session is a parameter so that a test can also press a key for a session the service
    // does not own. The signal names no receiver: it reaches whoever subscribed to it.
    void press(const QString &session, const QString &id)
    {
        auto signal = QDBusMessage::createSignal(portalPath, shortcutsInterface, u"Activated"_s);
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(0) << QVariantMap();
        m_bus.send(signal);
    }

    // The first two lists grow together, one entry for each CreateSession, and the next two for
    // each BindShortcuts, so equal indexes belong to the same call. A test fills the last one.
    QStringList sessionTokens;
    QList<QList<Received>> createdWith;
    QStringList boundSessions;
    QList<QList<Received>> bound;
    QStringList keyless;

private:
    // Builds the request path from the caller's unique name and its token: ":1.5" with token "t"
    // gives .../request/1_5/t. The reply with that path is sent before the Response signal, and
    // both go over one connection, so they arrive in that order.
    void answer(const QDBusMessage &message, const QVariantMap &options, const QVariantMap &results)
    {
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString request = u"/org/freedesktop/portal/desktop/request/%1/%2"_s.arg(
            sender, options.value(u"handle_token"_s).toString());
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        auto response = QDBusMessage::createSignal(request, u"org.freedesktop.portal.Request"_s, u"Response"_s);
        // The code must go out as an unsigned integer, hence 0u; zero means the request was
        // granted.
        response << 0u << results;
        m_bus.send(response);
    }

    QDBusConnection m_bus;
};

class PortalHotkeyServiceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_bus.address().isEmpty()); }

    // The portal's answer whether it offers global shortcuts, waited for.
    std::optional<bool> askIfAvailable(const QDBusConnection &bus)
    {
        // Stays empty if no answer comes before the wait ends. That equals neither true nor false,
        // so the comparison in the test fails either way.
        std::optional<bool> answer;
        QObject context;
        PortalHotkeyService::askIfAvailable(
            &context, [&](bool available) { answer = available; }, bus);
        waitFor([&] { return answer.has_value(); });
        return answer;
    }

    test::PrivateBus m_bus;
};

TEST_F(PortalHotkeyServiceTest, BindsTheShortcutsInASessionOfAFixedNameAndReportsTheirKeys)
{
    FakePortal portal(m_bus.connect());
    const auto bus = m_bus.connect();
    ASSERT_EQ(askIfAvailable(bus), true);
    // The first function gives a shortcut's trigger, the second its description from its name:
    // "popup" becomes "Open the popup".
    PortalHotkeyService hotkeys([](const HotkeyShortcut &) { return u"LOGO+SHIFT+c"_s; },
        [](const QString &name) { return u"Open the "_s + name; }, bus);
    QSignalSpy pressed(&hotkeys, &HotkeyService::keyDown);

    hotkeys.setShortcut(u"popup"_s, HotkeyShortcut{X11KeyCode::c, EventModifier::shift | EventModifier::super});
    ASSERT_TRUE(waitFor([&] { return portal.bound.size() == 1; }));
    const QList<Received> popup{
        {u"popup"_s, {{u"description"_s, u"Open the popup"_s}, {u"preferred_trigger"_s, u"LOGO+SHIFT+c"_s}}}};
    // KDE Plasma 5.27 takes them from the session's options, the interface
    // from the binding: both have them.
    EXPECT_EQ(portal.sessionTokens, QStringList{u"pastiva"_s});
    EXPECT_EQ(portal.createdWith, QList<QList<Received>>{popup});
    EXPECT_EQ(portal.bound, QList<QList<Received>>{popup});
    const QString session = portal.boundSessions.value(0);
    EXPECT_TRUE(session.endsWith(u"/pastiva"_s));

    // The foreign session's press goes first on the same connection. Had it counted as well, the
    // final count of presses would be 2, not 1.
    portal.press(u"/org/freedesktop/portal/desktop/session/other/x"_s, u"popup"_s);
    portal.press(session, u"popup"_s);
    ASSERT_TRUE(waitFor([&] { return pressed.size() == 1; }));
    EXPECT_EQ(pressed[0][0].toString(), u"popup"_s);

    // Disabled: bound no more, its presses ignored; the session stays.
    hotkeys.setEnabled(u"popup"_s, false);
    // Disabling shows as a second binding with an empty list, made without creating another
    // session.
    ASSERT_TRUE(waitFor([&] { return portal.bound.size() == 2; }));
    EXPECT_TRUE(portal.bound[1].isEmpty());
    EXPECT_EQ(portal.sessionTokens.size(), 1);
    portal.press(session, u"popup"_s);
    // The portal's answer comes after its signal: the press was handled by then.
    ASSERT_EQ(askIfAvailable(bus), true);
    EXPECT_EQ(pressed.size(), 1);
}

TEST_F(PortalHotkeyServiceTest, TellsOnceTheDesktopListedThemWhetherEachGotAKey)
{
    FakePortal portal(m_bus.connect());
    // The fake portal serves both rounds, while each round makes a new service on a connection of
    // its own. From the second round on, "popup" is listed with an empty key.
    for (const bool held : {false, true}) {
        if (held)
            portal.keyless << u"popup"_s;
        PortalHotkeyService hotkeys([](const HotkeyShortcut &) { return u"LOGO+SHIFT+c"_s; },
            [](const QString &) { return u"Open the popup"_s; }, m_bus.connect());
        QSignalSpy settled(&hotkeys, &HotkeyService::settled);
        hotkeys.setShortcut(u"popup"_s, HotkeyShortcut{X11KeyCode::c, EventModifier::shift | EventModifier::super});
        // The portal's answers are still to come at this point, so the service cannot know yet
        // whether the key was given.
        EXPECT_FALSE(hotkeys.isSettled());
        ASSERT_TRUE(waitFor([&] { return settled.size() == 1; }));
        EXPECT_TRUE(hotkeys.isSettled());
        EXPECT_EQ(hotkeys.missingKey(u"popup"_s),
            held ? HotkeyService::MissingKey::notGiven : HotkeyService::MissingKey::none);
        EXPECT_EQ(hotkeys.boundKey(u"popup"_s), held ? QString() : u"Meta+Shift+C"_s);
        EXPECT_FALSE(hotkeys.isRefused(u"popup"_s)); // the user's choice stays free in the settings
    }
}

TEST_F(PortalHotkeyServiceTest, NoPortalMeansNoGlobalShortcuts)
{
    // No fake portal is made here, so nobody owns the portal's name. The answer must be a definite
    // false, not a wait that ran out.
    EXPECT_EQ(askIfAvailable(m_bus.connect()), false);
}

TEST_F(PortalHotkeyServiceTest, TriggerNamesTheKeyAndModifiersAsTheDesktopWritesThem)
{
    FakeKeyCodeMapper mapper;
    struct Case {
        HotkeyShortcut shortcut;
        QString trigger;
    };
    // Modifiers come before the key, joined by plus signs. A key code the mapper does not know
    // empties the whole trigger, rather than leaving "CTRL+" behind.
    const QList<Case> cases{
        {{X11KeyCode::c, EventModifier::shift | EventModifier::super}, u"SHIFT+LOGO+c"_s},
        {{X11KeyCode::v, EventModifier::ctrl | EventModifier::alt}, u"CTRL+ALT+v"_s},
        {{X11KeyCode::backSpace, EventModifier::ctrl}, u"CTRL+Backspace"_s},
        {{9999, EventModifier::ctrl}, QString()}, // no such key
    };
    for (const auto &c : cases)
        EXPECT_EQ(PortalHotkeyService::trigger(c.shortcut, mapper), c.trigger) << c.trigger.toStdString();
}

} // namespace
