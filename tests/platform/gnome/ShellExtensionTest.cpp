/*
 * Runs the link to the GNOME Shell extension against a fake Shell on a private bus, each side with
 * its own connection. Calls go both ways: the link asks the fake for Hello and its focus history,
 * and the fake reports focus changes to the link's object. The first tests cover who may call and
 * how an absent extension is noticed. The last two ask for the front application from another
 * thread, once with the history answered and once without. Each test waits for the link to settle
 * before it goes on.
 */
#include "platform/gnome/ShellExtension.h"

#include "platform/fake/FakeFrontApplication.h"
#include "platform/freedesktop/DesktopEntries.h"
#include "platform/gnome/GnomeFrontApplication.h"
#include "support/PrivateBus.h"
#include "support/QtPrinting.h"
#include "support/Wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <future>

using namespace pastiva;
using namespace pastiva::gnome;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace pastiva::gnome {

// How the fake Shell writes its focus history.
QDBusArgument &operator<<(QDBusArgument &argument, const FocusChange &change)
{
    // All six fields go into one structure, with the D-Bus signature (xssssu). The order and types
    // must match the reading operator below, as nothing in the message names the fields.
    argument.beginStructure();
    argument << change.moment << change.applicationId << change.sandboxedId << change.wmClass << change.wmClassInstance
             << change.pid;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, FocusChange &change)
{
    // Reads the fields in the order they were written; a swap among the four strings would go
    // unnoticed, as they share one type.
    argument.beginStructure();
    argument >> change.moment >> change.applicationId >> change.sandboxedId >> change.wmClass >> change.wmClassInstance
        >> change.pid;
    argument.endStructure();
    return argument;
}

} // namespace pastiva::gnome

namespace {

// GNOME Shell with Pastiva's extension, as far as the link sees it: it owns
// org.gnome.Shell, answers Hello and FocusHistory, and calls our object.
class FakeShell final : public QDBusVirtualObject {
public:
    explicit FakeShell(QDBusConnection bus, bool withExtension = true)
        : m_bus(std::move(bus))

    {
        // Both types must be registered before a history can be put into a reply: the list is what
        // is sent, the structure is its element.
        qDBusRegisterMetaType<FocusChange>();
        qDBusRegisterMetaType<QList<FocusChange>>();
        // The object goes up before the name is claimed, so whoever sees the Shell's name appear
        // can already reach the extension. Without the object, the name alone stands for a Shell
        // that lacks it.
        if (withExtension)
            m_bus.registerVirtualObject(ShellExtension::extensionPath(), this);
        m_bus.registerService(ShellExtension::shellService());
    }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.member() == u"Hello"_s) {
            m_bus.send(message.createReply(u"1"_s));
            return true;
        }
        // With answersHistory off, the request falls through to the false below and no history
        // comes back, while Hello is still answered.
        if (message.member() == u"FocusHistory"_s && answersHistory) {
            m_bus.send(message.createReply(QVariant::fromValue(focusChanges)));
            return true;
        }
        return false;
    }

    // Calls Pastiva's object as the extension does, from a thread of its
    // own as another process would; the error's name, or empty when the call
    // was taken.
    static QString callPastiva(
        QDBusConnection &from, const QString &pastiva, const QString &method, const QVariantList &arguments)
    {
        auto call = QDBusMessage::createMethodCall(
            pastiva, ShellExtension::objectPath(), ShellExtension::interfaceName(), method);
        call.setArguments(arguments);
        // The call blocks its thread until the reply comes, and the object that must reply lives
        // on this one. Making the call here would leave both waiting for each other, so it runs
        // elsewhere while waitFor checks on it.
        auto reply = std::async(std::launch::async, [&] { return from.call(call); });
        waitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        // If waitFor gives up first, this still waits for the call to end, so the references the
        // lambda holds stay valid.
        const auto answer = reply.get();
        return answer.type() == QDBusMessage::ErrorMessage ? answer.errorName() : QString();
    }

    QDBusConnection &bus() { return m_bus; }

    QList<FocusChange> focusChanges;
    bool answersHistory = true;

private:
    QDBusConnection m_bus;
};

// Each test gets a bus of its own, so the Shell's name is free to claim every time and the
// desktop's real Shell is not involved.
class ShellExtensionTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_bus.address().isEmpty()); }

    test::PrivateBus m_bus;
};

} // namespace

TEST_F(ShellExtensionTest, AnswersOnlyTheShellAndTellsWhetherTheExtensionIsThere)
{
    FakeShell shell(m_bus.connect());
    auto ours = m_bus.connect();
    ShellExtension link(ours);
    QSignalSpy focus(&link, &ShellExtension::focusChanged);
    ASSERT_TRUE(link.start());
    ASSERT_TRUE(waitFor([&] { return link.isAttached(); }));

    // A report carries six separate arguments, not one structure as in the history. The qint64 and
    // the unsigned literal matter, since a QVariant sends the type it was given.
    const QVariantList change{
        qint64(7), u"org.gnome.TextEditor"_s, QString(), u"org.gnome.TextEditor"_s, QString(), 42U};
    // Addressed by the connection's unique name, so the link needs no well-known name of its own
    // here.
    EXPECT_EQ(FakeShell::callPastiva(shell.bus(), ours.baseService(), u"FocusChanged"_s, change), QString());
    ASSERT_TRUE(waitFor([&] { return focus.size() == 1; }));
    EXPECT_EQ(focus[0][0].value<FocusChange>().applicationId, u"org.gnome.TextEditor"_s);

    // Another program of the session must not steer the popup or say where
    // a copy came from.
    auto stranger = m_bus.connect();
    EXPECT_EQ(FakeShell::callPastiva(stranger, ours.baseService(), u"FocusChanged"_s, change),
        u"com.norvell.Pastiva.Error.AccessDenied"_s);
    EXPECT_EQ(FakeShell::callPastiva(stranger, ours.baseService(), u"HotkeyPressed"_s, {}),
        u"com.norvell.Pastiva.Error.AccessDenied"_s);
    // Lets anything the refused calls may have queued arrive before counting; the one entry is the
    // Shell's own report from above.
    QCoreApplication::processEvents();
    EXPECT_EQ(focus.size(), 1);
}

TEST_F(ShellExtensionTest, ShellWithoutTheExtensionLeavesItMissing)
{
    FakeShell shell(m_bus.connect(), false);
    ShellExtension link(m_bus.connect());
    ASSERT_TRUE(link.start());
    // The Shell's name has an owner but nobody answers for the extension, which is what tells
    // "missing" from a link that is still waiting.
    ASSERT_TRUE(waitFor([&] { return link.state() == ShellExtension::State::missing; }));
}

TEST_F(ShellExtensionTest, CopySeenBeforeTheFocusReportStillGetsTheApplicationInFront)
{
    FakeShell shell(m_bus.connect());
    ShellExtension link(m_bus.connect());
    ASSERT_TRUE(link.start());
    ASSERT_TRUE(waitFor([&] { return link.isAttached(); }));
    FakeFrontApplication x11;
    // A wrong answer on purpose: if the lookup fell back to X11, the test would see xterm.
    x11.set(ApplicationInfo{u"xterm"_s, {}, {}});
    const freedesktop::DesktopEntries entries;
    const GnomeFrontApplication front(link, x11, entries);

    // The password manager took the keyboard a moment ago; the Shell's
    // report of it has not reached us, only its history has it.
    const qint64 now = monotonicMicroseconds();
    // Times are in microseconds: the editor came to the front 2 s ago and the password manager 1
    // ms ago, while firefox lies 60 s ahead, well after the lookup. The latest change not after
    // the copy is therefore KeePassXC. It has no application id, so the identifier has to come
    // from its window class.
    shell.focusChanges = {
        {now - 2000000, u"org.gnome.TextEditor"_s, {}, u"org.gnome.TextEditor"_s, {}, 11},
        {now - 1000, {}, {}, u"org.keepassxc.KeePassXC"_s, {}, 12},
        // A change after the copy does not count for it.
        {now + 60000000, {}, {}, u"firefox"_s, {}, 13},
    };
    // Asked on the clipboard reader's thread, as the X11 backend does.
    auto lookup = std::async(std::launch::async, [&] { return front.current(); });
    // The fake Shell lives on this thread, so the thread has to keep handling events while the
    // lookup waits for the history.
    ASSERT_TRUE(waitFor([&] { return lookup.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const auto application = lookup.get();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->identifier, u"org.keepassxc.KeePassXC"_s);
}

TEST_F(ShellExtensionTest, ShellTooBusyToAnswerLeavesTheApplicationItReported)
{
    FakeShell shell(m_bus.connect());
    auto ours = m_bus.connect();
    ShellExtension link(ours);
    ASSERT_TRUE(link.start());
    ASSERT_TRUE(waitFor([&] { return link.isAttached(); }));
    // Switched off once the link is attached, so that just the history goes unanswered.
    shell.answersHistory = false;
    const QVariantList change{
        monotonicMicroseconds() - 1000, QString(), QString(), u"org.keepassxc.KeePassXC"_s, QString(), 12U};
    // This report is the one source left for the lookup: the history will not come, and the X11
    // fake below is given no application.
    ASSERT_EQ(FakeShell::callPastiva(shell.bus(), ours.baseService(), u"FocusChanged"_s, change), QString());
    FakeFrontApplication x11;
    const freedesktop::DesktopEntries entries;
    const GnomeFrontApplication front(link, x11, entries);

    auto lookup = std::async(std::launch::async, [&] { return front.current(); });
    ASSERT_TRUE(waitFor([&] { return lookup.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const auto application = lookup.get();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->identifier, u"org.keepassxc.KeePassXC"_s);
}
