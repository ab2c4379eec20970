#include "platform/x11/X11KeyboardSimulator.h"

#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/HelperWindow.h"
#include "platform/x11/KeyboardMapping.h"
#include "platform/x11/WindowConnection.h"
#include "platform/x11/X11WindowFocus.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <xcb/xtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Latin-1 keysyms equal their character codes; 0x76 is lower-case v.
constexpr xcb_keysym_t keysymV = 0x76;

class X11KeyboardSimulatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isRunning()) << m_server.error().toStdString();
        ASSERT_TRUE(m_simulator.isUsable());
    }

    // Presses or releases keys as if typed, behind the simulator's back.
    void type(uint8_t event, std::initializer_list<xcb_keysym_t> keysyms) const
    {
        // XTEST takes key codes, not keysyms, so each is looked up in the server's current
        // mapping.
        const x11::KeyboardMapping mapping(m_keyboard.get());
        for (const auto keysym : keysyms)
            xcb_test_fake_input(
                m_keyboard.get(), event, mapping.keyCode(keysym).value_or(0), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        m_keyboard.sync();
    }

    // Declared first, so the server runs before the two members below are built and outlives them.
    test::XvfbServer m_server{test::XvfbServer::WindowManager::openbox};
    x11::X11KeyboardSimulator m_simulator;
    x11::WindowConnection m_keyboard;
};

TEST_F(X11KeyboardSimulatorTest, PastesIntoTheWindowWithTheKeyboard)
{
    freedesktop::DesktopEntries entries;
    x11::X11WindowFocus focus(entries);
    test::HelperWindow edit(u"line_edit_window"_s, {});
    ASSERT_NE(edit.id(), 0u);
    ASSERT_TRUE(focus.waitUntilActive(edit.id(), 10s));

    QProcess clipboard;
    clipboard.start(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-i"_s});
    clipboard.write("pasted text");
    clipboard.closeWriteChannel();
    ASSERT_TRUE(test::waitFor([] {
        QProcess reader;
        reader.start(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s});
        reader.waitForFinished(5000);
        return reader.readAllStandardOutput() == "pasted text";
    }));

    const auto v = x11::KeyboardMapping(m_keyboard.get()).keyCode(keysymV);
    ASSERT_TRUE(v);
    m_simulator.post(*v, EventModifier::ctrl);
    EXPECT_EQ(m_simulator.heldModifiers(), EventModifierFlags()) << "every key pressed is released again";
    EXPECT_TRUE(test::waitFor([&] { return edit.ask("text") == u"pasted text"; }));

    clipboard.kill();
    clipboard.waitForFinished();
}

TEST_F(X11KeyboardSimulatorTest, SeesHeldModifiersAndWaitsForTheirRelease)
{
    EXPECT_EQ(m_simulator.heldModifiers(), EventModifierFlags());
    type(XCB_KEY_PRESS, {0xffe1 /* Shift_L */, 0xffe4 /* Control_R */, 0xffe9 /* Alt_L */, 0xffeb /* Super_L */});
    EXPECT_EQ(m_simulator.heldModifiers(),
        EventModifier::shift | EventModifier::ctrl | EventModifier::alt | EventModifier::super);
    type(XCB_KEY_RELEASE, {0xffe4, 0xffe9, 0xffeb});
    EXPECT_EQ(m_simulator.heldModifiers(), EventModifierFlags(EventModifier::shift));

    EXPECT_TRUE(m_simulator.waitUntilReleased(EventModifier::alt | EventModifier::capsLock, 0ms));
    EXPECT_FALSE(m_simulator.waitUntilReleased(EventModifier::shift, 50ms));

    // The user lets go while we wait.
    QProcess release;
    release.start(u"xdotool"_s, {u"keyup"_s, u"Shift_L"_s});
    EXPECT_TRUE(m_simulator.waitUntilReleased(EventModifier::shift | EventModifier::ctrl, 10s));
    release.waitForFinished();
}

} // namespace
