/*
 * Pastes through a virtual keyboard into a real window on a sway compositor. The test puts text on
 * the clipboard, starts a helper program with a line edit, posts Ctrl+V and asks the helper what
 * its window shows.
 */
#include "platform/wayland/VirtualKeyboard.h"

#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/WaylandPasteboard.h"
#include "platform/x11/XkbKeyCodeMapper.h"
#include "support/SwayServer.h"
#include "support/TestData.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::wayland;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

TEST(VirtualKeyboardTest, PastesOurCopyIntoTheFocusedWaylandWindow)
{
    const test::SwayServer sway;
    if (!sway.isInstalled())
        GTEST_SKIP() << sway.error().toStdString();
    ASSERT_TRUE(sway.isRunning()) << sway.error().toStdString();
    const auto display = WaylandDisplay::connect();
    ASSERT_TRUE(display);
    // The keyboard and the mapper below share this keymap, so the code looked up for V is the one
    // the compositor reads as V.
    const QByteArray keymap = VirtualKeyboard::keymapFor(*display);
    // The compositor's seat has no keyboard but ours, which it then focuses.
    const auto keyboard = VirtualKeyboard::create(*display, keymap);
    ASSERT_TRUE(keyboard) << "sway offers virtual keyboards";
    const auto mapper = x11::XkbKeyCodeMapper::fromKeymap(keymap);
    ASSERT_TRUE(mapper);
    const auto v = mapper->keyCode(Qt::Key_V);
    ASSERT_TRUE(v);

    WaylandPasteboard pasteboard(*display, nullptr);
    const QByteArray text = "pasted through the virtual keyboard";
    pasteboard.write({test::item({{u"public.utf8-plain-text"_s, text}})});

    QProcess window;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral(PASTIVA_TEST_HELPERS "/line_edit_window"), {});
    ASSERT_TRUE(waitFor([&] { return window.canReadLine(); })) << "the window did not come up";
    // Takes the line that announced the window, so that it is not mistaken for the window's text.
    window.readLine();

    // Keys sent before the window has the keyboard go elsewhere: send again
    // until one arrives (the copy is served from this thread meanwhile).
    QByteArray shown;
    QElapsedTimer sinceKeys;
    const bool pasted = waitFor([&] {
        // The timer is invalid at first, so the keys go out at once, then again after more than a
        // second without success.
        if (!sinceKeys.isValid() || sinceKeys.elapsed() > 1000) {
            keyboard->post(*v, EventModifier::ctrl);
            window.write("text\n");
            sinceKeys.start();
        }
        while (window.canReadLine())
            shown = window.readLine().trimmed();
        // Repeated keys may paste more than once, so the text need only be contained.
        return shown.contains(text);
    });
    EXPECT_TRUE(pasted) << "the window shows: " << shown.toStdString();
    window.kill();
    window.waitForFinished();
}

} // namespace
