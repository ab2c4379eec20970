/*
 * Checks X11WindowFocus on private X servers: moving the focus between windows with openbox
 * running, doing so without a window manager, and sorting windows into paste targets. Each test
 * starts its helper windows through start() and passes their ids to the focus object. With
 * openbox, frontWindow() names the activated window; without a window manager it stays empty
 * although the input focus has moved.
 */
#include "platform/x11/X11WindowFocus.h"

#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/HelperWindow.h"
#include "support/ScopedVariable.h"
#include "support/TemporaryHome.h"
#include "support/XvfbServer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The slot owns the helper and the returned pointer is only borrowed. If the slot was filled, the
// old helper goes only after the new one has been made.
test::HelperWindow *start(std::unique_ptr<test::HelperWindow> &slot, const QStringList &arguments)
{
    slot = std::make_unique<test::HelperWindow>(u"test_window"_s, arguments);
    EXPECT_NE(slot->id(), 0u);
    return slot.get();
}

TEST(X11WindowFocusTest, GivesTheKeyboardBackToAnEarlierWindow)
{
    test::XvfbServer server(test::XvfbServer::WindowManager::openbox);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    freedesktop::DesktopEntries entries;
    x11::X11WindowFocus focus(entries);

    // Both helpers live to the end of the test, so the first window still exists when the focus is
    // sent back to it.
    std::unique_ptr<test::HelperWindow> first, second;
    start(first, {u"--class"_s, u"first"_s, u"First"_s});
    ASSERT_TRUE(focus.waitUntilActive(first->id(), 10s));
    start(second, {u"--class"_s, u"second"_s, u"Second"_s});
    ASSERT_TRUE(focus.waitUntilActive(second->id(), 10s));
    // This wait is meant to run out, so its limit is short.
    EXPECT_FALSE(focus.waitUntilActive(first->id(), 100ms)) << "nothing asked for the first window yet";

    // The change goes through the window manager, so its effect is awaited rather than expected as
    // soon as activate() returns.
    ASSERT_TRUE(focus.activate(first->id()));
    EXPECT_TRUE(focus.waitUntilActive(first->id(), 10s));
    EXPECT_EQ(focus.frontWindow(), first->id());
    ASSERT_TRUE(focus.activate(second->id()));
    EXPECT_TRUE(focus.waitUntilActive(second->id(), 10s));
}

TEST(X11WindowFocusTest, SetsTheInputFocusWithoutAWindowManager)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    freedesktop::DesktopEntries entries;
    x11::X11WindowFocus focus(entries);

    std::unique_ptr<test::HelperWindow> window;
    start(window, {});
    // The window is viewable once the server has mapped it; focusing it before fails.
    EXPECT_TRUE(test::waitFor([&] { return focus.activate(window->id()); }));
    // This succeeds while frontWindow() stays empty, so without a window manager the wait cannot
    // depend on a published active window.
    EXPECT_TRUE(focus.waitUntilActive(window->id(), 10s));
    EXPECT_EQ(focus.frontWindow(), std::nullopt) << "no window manager publishes an active window";
}

TEST(X11WindowFocusTest, TellsTerminalsAndXtermFromOtherWindows)
{
    test::TemporaryHome home;
    // Keeps desktop entries installed on the machine out of the lookup, so only the three written
    // below can count.
    const test::ScopedVariable dataDirs("XDG_DATA_DIRS", QFile::encodeName(home.path() + "/none"_L1));
    const QString applications = home.dataHome() + "/applications/"_L1;
    QDir().mkpath(applications);
    // The terminal category has to be found both within a list ending in a semicolon and as a lone
    // value without one.
    for (const auto &[id, categories] : {std::pair{u"myterm"_s, u"System;TerminalEmulator;"_s},
             std::pair{u"org.example.Term"_s, u"TerminalEmulator"_s}, std::pair{u"editor"_s, u"Utility;"_s}}) {
        // The file is closed at the end of each round, so the entries are complete on disk before
        // DesktopEntries is made.
        QFile file(applications + id + ".desktop"_L1);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=X\nCategories=" + categories.toUtf8() + '\n');
    }

    test::XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    freedesktop::DesktopEntries entries;
    const x11::X11WindowFocus focus(entries);
    // No entry is written for the two xterm classes, so they must be told by class alone. "editor"
    // has an entry without the terminal category and "unknown" has none; both are ordinary.
    const struct {
        QStringList arguments;
        PasteTarget expected;
    } cases[] = {
        {{u"--class"_s, u"xterm"_s, u"XTerm"_s}, PasteTarget::xterm},
        {{u"--class"_s, u"uxterm"_s, u"UXTerm"_s}, PasteTarget::xterm},
        {{u"--class"_s, u"myterm"_s, u"MyTerm"_s}, PasteTarget::terminal},
        {{u"--gtk-id"_s, u"org.example.Term"_s}, PasteTarget::terminal},
        {{u"--class"_s, u"editor"_s, u"Editor"_s}, PasteTarget::ordinary},
        {{u"--class"_s, u"unknown"_s, u"Unknown"_s}, PasteTarget::ordinary},
    };
    for (const auto &c : cases) {
        std::unique_ptr<test::HelperWindow> window;
        start(window, c.arguments);
        EXPECT_EQ(focus.pasteTarget(window->id()), c.expected) << c.arguments.join(u' ').toStdString();
    }
    EXPECT_EQ(focus.pasteTarget(0x7fffffff), PasteTarget::ordinary) << "no such window";
}

} // namespace
