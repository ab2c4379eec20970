/*
 * Checks XkbKeyCodeMapper against the keymap of a live Xvfb server, in US, German and Russian
 * layouts. The fixture starts the server and then makes the mapper; a test changes the keymap with
 * setxkbmap or switches the group with lockGroup(), waits for the mapper to follow, and compares
 * key codes, keys and characters. The waits use QTest::qWaitFor, which processes events while it
 * polls, so a change can reach the mapper meanwhile.
 */
#include "platform/x11/XkbKeyCodeMapper.h"

#include "support/QtPrinting.h"
#include "support/ScopedVariable.h"
#include "support/XvfbServer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <functional>
// xkb.h names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// One row of a layout: the X key code, the key it gives and the text it types, empty for a key
// that types nothing.
struct Expected {
    unsigned int keyCode;
    Qt::Key key;
    const char16_t *character;
};

class XkbKeyCodeMapperTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isRunning()) << m_server.error().toStdString();
        QString error;
        // The assertions here stop the test body from running on failure, so the tests use
        // m_mapper without checking it.
        m_mapper = x11::XkbKeyCodeMapper::create(&error);
        ASSERT_TRUE(m_mapper) << error.toStdString();
    }

    // Changes the server's keymap from another client, as a desktop's layout
    // settings do, and waits until the mapper has followed.
    void setxkbmap(const QStringList &arguments, const std::function<bool()> &followed)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(u"setxkbmap"_s, arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_EQ(process.exitCode(), 0) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(QTest::qWaitFor(followed, 10000)) << arguments.join(u' ').toStdString();
    }

    // Reads each row both ways. A key found at several key codes may therefore be listed only with
    // the one that keyCode() picks. The trace names the row, which the failing line in a loop
    // would not.
    void expectKeys(std::initializer_list<Expected> table)
    {
        for (const Expected &expected : table) {
            SCOPED_TRACE(expected.keyCode);
            EXPECT_EQ(m_mapper->key(expected.keyCode), expected.key);
            EXPECT_EQ(m_mapper->character(expected.keyCode), QString::fromUtf16(expected.character));
            EXPECT_EQ(m_mapper->keyCode(expected.key), expected.keyCode);
        }
    }

    // Declared before the mapper and so destroyed after it: the mapper goes while its server still
    // runs.
    test::XvfbServer m_server;
    std::unique_ptr<x11::XkbKeyCodeMapper> m_mapper;
};

TEST_F(XkbKeyCodeMapperTest, ReadsTheServersUsLayout)
{
    EXPECT_EQ(m_mapper->layoutName(), u"English (US)");
    EXPECT_TRUE(m_mapper->isLatinLayout());
    // Held in a variable because the table is walked twice. In the US layout a key and its QWERTY
    // position agree, so the same rows serve for both lookups.
    const std::initializer_list<Expected> us = {
        {54, Qt::Key_C, u"c"},
        {33, Qt::Key_P, u"p"},
        {55, Qt::Key_V, u"v"},
        {10, Qt::Key_1, u"1"},
        {59, Qt::Key_Comma, u","},
        {65, Qt::Key_Space, u" "},
        {22, Qt::Key_Backspace, u""},
        {119, Qt::Key_Delete, u""},
        {36, Qt::Key_Return, u""},
        {104, Qt::Key_Enter, u""},
        {9, Qt::Key_Escape, u""},
        {23, Qt::Key_Tab, u""},
        {111, Qt::Key_Up, u""},
        {116, Qt::Key_Down, u""},
        {112, Qt::Key_PageUp, u""},
        {117, Qt::Key_PageDown, u""},
        {67, Qt::Key_F1, u""},
        {96, Qt::Key_F12, u""},
    };
    expectKeys(us);
    for (const Expected &expected : us) {
        EXPECT_EQ(m_mapper->qwertyKey(expected.keyCode), expected.key);
        EXPECT_EQ(m_mapper->qwertyKeyCode(expected.key), expected.keyCode);
    }
    // The keypad's arrow (without Num Lock) is an Up key too, but posting Up
    // must use the main block's key.
    EXPECT_EQ(m_mapper->key(80), Qt::Key_Up);
    // X key codes fit in 8 bits. Cut down to that size, 100000 would become 160, so it has to be
    // turned away and not shortened.
    EXPECT_EQ(m_mapper->key(100000), std::nullopt);
    EXPECT_EQ(m_mapper->keyCode(Qt::Key_Eacute), std::nullopt);
}

TEST_F(XkbKeyCodeMapperTest, FollowsASwitchToGerman)
{
    // Made before the switch, as a spy counts only the signals sent after it was connected.
    QSignalSpy changed(m_mapper.get(), &KeyCodeMapper::layoutChanged);
    // Key 29 is Y in the US layout and Z in the German one, so the condition cannot hold before
    // the switch.
    setxkbmap({u"de"_s}, [&] { return m_mapper->key(29) == Qt::Key_Z; });
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(m_mapper->layoutName(), u"German");
    EXPECT_TRUE(m_mapper->isLatinLayout());
    expectKeys({
        {29, Qt::Key_Z, u"z"},
        {52, Qt::Key_Y, u"y"},
        {33, Qt::Key_P, u"p"},
        {20, Qt::Key_ssharp, u"ß"},
        {47, Qt::Key_Odiaeresis, u"ö"},
        {22, Qt::Key_Backspace, u""},
    });
    // The key right of ß is a dead key: it types nothing by itself.
    EXPECT_EQ(m_mapper->key(21), std::nullopt);
    EXPECT_EQ(m_mapper->character(21), u"");
    // Positions stay those of US QWERTY.
    EXPECT_EQ(m_mapper->qwertyKey(29), Qt::Key_Y);
    // Z is asked for by its US position, key 52, where the German layout has Y.
    EXPECT_EQ(m_mapper->qwertyKeyCode(Qt::Key_Z), 52u);
    EXPECT_EQ(m_mapper->asciiCapableCharacter(29), u"z");
}

TEST_F(XkbKeyCodeMapperTest, FollowsASwitchToRussian)
{
    setxkbmap({u"ru"_s}, [&] { return m_mapper->character(33) == u"з"; });
    EXPECT_EQ(m_mapper->layoutName(), u"Russian");
    EXPECT_FALSE(m_mapper->isLatinLayout());
    expectKeys({
        {33, Qt::Key(0x0417), u"з"}, // CYRILLIC CAPITAL LETTER ZE
        {54, Qt::Key(0x0421), u"с"},
        {10, Qt::Key_1, u"1"},
        {22, Qt::Key_Backspace, u""},
    });
    // No key gives P in this layout, so the lookup by key finds nothing, while the lookup by US
    // position still works.
    EXPECT_EQ(m_mapper->keyCode(Qt::Key_P), std::nullopt);
    EXPECT_EQ(m_mapper->qwertyKey(33), Qt::Key_P);
    EXPECT_EQ(m_mapper->qwertyKeyCode(Qt::Key_V), 55u);
    // The layout has no Latin letter on this key, so the US position supplies p. The German layout
    // is Latin, and there key 29 gave its own z and not the y of its position.
    EXPECT_EQ(m_mapper->asciiCapableCharacter(33), u"p");
}

// Locks the core keyboard's layout group, as a layout-switch key does.
void lockGroup(uint8_t group)
{
    // A connection of its own, as another client would have. xcb_connect never returns null, so a
    // failure shows only through xcb_connection_has_error.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    // The server expects a client to announce its XKB version before other XKB requests. The reply
    // is fetched only to be freed.
    free(xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr));
    // The 1 turns group locking on and `group` counts from 0; the zeros leave modifiers and
    // latches alone. Checking the request waits for the server's verdict, so the lock is in place
    // before the connection closes.
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_xkb_latch_lock_state_checked(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0, 0));
    EXPECT_EQ(error, nullptr);
    free(error);
    xcb_disconnect(connection);
}

TEST_F(XkbKeyCodeMapperTest, FollowsTheActiveGroupOfATwoLayoutKeymap)
{
    setxkbmap({u"-layout"_s, u"us,ru"_s}, [&] { return m_mapper->layoutName() == u"English (US)"; });
    EXPECT_EQ(m_mapper->character(33), u"p");

    // Made after the keymap change, so that it counts the group switch alone: exactly one signal
    // below.
    QSignalSpy changed(m_mapper.get(), &KeyCodeMapper::layoutChanged);
    lockGroup(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_mapper->layoutName() == u"Russian"; }, 10000));
    EXPECT_EQ(m_mapper->character(33), u"з");
    EXPECT_FALSE(m_mapper->isLatinLayout());
    EXPECT_EQ(changed.count(), 1);

    lockGroup(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_mapper->layoutName() == u"English (US)"; }, 10000));
    EXPECT_EQ(m_mapper->key(33), Qt::Key_P);
}

TEST_F(XkbKeyCodeMapperTest, SaysWhyWithoutADisplay)
{
    // The fixture's server and mapper stay up; only the new create() meets the false display name.
    const test::ScopedVariable display("DISPLAY", ":999");
    QString error;
    EXPECT_EQ(x11::XkbKeyCodeMapper::create(&error), nullptr);
    EXPECT_EQ(error, u"cannot connect to the X display");
}

} // namespace
