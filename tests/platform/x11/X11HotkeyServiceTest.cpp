#include "platform/x11/X11HotkeyService.h"

#include "support/Wait.h"
#include "support/XvfbServer.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

const HotkeyShortcut superShiftC{54, EventModifierFlags(EventModifier::super) | EventModifier::shift};
const HotkeyShortcut altP{33, EventModifierFlags(EventModifier::alt)};

// The user presses keys, through the X server's test extension.
void press(const QString &keys)
{
    QProcess::execute(u"xdotool"_s, {u"key"_s, keys});
}

TEST(X11HotkeyServiceTest, GrabsShortcutsWhateverTheLocksAndLetsGoWhenDisabled)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    x11::X11HotkeyService hotkeys;
    ASSERT_TRUE(hotkeys.isConnected());
    QStringList pressed;
    QObject::connect(&hotkeys, &HotkeyService::keyDown, [&](const QString &name) { pressed << name; });

    hotkeys.setShortcut(u"popup"_s, superShiftC);
    hotkeys.setShortcut(u"marker"_s, altP);
    press(u"super+shift+c"_s);
    ASSERT_TRUE(test::waitFor([&] { return pressed == QStringList{u"popup"_s}; }));

    press(u"Caps_Lock"_s); // on
    press(u"super+shift+c"_s);
    ASSERT_TRUE(test::waitFor([&] { return pressed.size() == 2; }));
    press(u"Caps_Lock"_s); // off again

    // Disabled, the key reaches the focused window instead; the marker hotkey
    // pressed after it shows the server has handled the press.
    hotkeys.setEnabled(u"popup"_s, false);
    press(u"super+shift+c"_s);
    press(u"alt+p"_s);
    ASSERT_TRUE(test::waitFor([&] { return pressed.size() == 3; }));
    EXPECT_EQ(pressed.last(), u"marker"_s);

    hotkeys.setEnabled(u"popup"_s, true);
    hotkeys.setShortcut(u"popup"_s, HotkeyShortcut{54, EventModifier::alt});
    press(u"super+shift+c"_s); // the old shortcut is no longer grabbed
    press(u"alt+c"_s);
    ASSERT_TRUE(test::waitFor([&] { return pressed.size() == 4; }));
    EXPECT_EQ(pressed.last(), u"popup"_s);
}

TEST(X11HotkeyServiceTest, AKeyAnotherProgramHoldsIsRefusedAndLeftAlone)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    auto other = std::make_unique<x11::X11HotkeyService>(); // another client of the server
    other->setShortcut(u"theirs"_s, altP);
    x11::X11HotkeyService hotkeys;
    QStringList pressed;
    QObject::connect(&hotkeys, &HotkeyService::keyDown, [&](const QString &name) { pressed << name; });

    hotkeys.setShortcut(u"popup"_s, altP);
    EXPECT_TRUE(hotkeys.isRefused(u"popup"_s));
    hotkeys.setShortcut(u"popup"_s, superShiftC);
    EXPECT_FALSE(hotkeys.isRefused(u"popup"_s));

    // Once the other program lets go, setting it again takes it. The server
    // ends the other client's grabs when it has read its disconnection, which
    // may be after our next request arrives: try until it has.
    other.reset();
    EXPECT_TRUE(test::waitFor([&] {
        hotkeys.setShortcut(u"popup"_s, superShiftC);
        hotkeys.setShortcut(u"popup"_s, altP);
        return !hotkeys.isRefused(u"popup"_s);
    }));
    press(u"alt+p"_s);
    ASSERT_TRUE(test::waitFor([&] { return pressed == QStringList{u"popup"_s}; }));
}

} // namespace
