// The test bed itself: a private headless GNOME Shell whose clipboard is
// bridged to Xwayland, whose virtual keyboard types into a Wayland window,
// and which ends on SIGTERM.
#include "GnomeSession.h"

#include <signal.h>

namespace pastiva::test {
namespace {

using GnomeShellTest = GnomeSession;

TEST_F(GnomeShellTest, AWaylandCopyReachesXwayland)
{
    wlCopy(u"text/plain;charset=utf-8"_s, "from Wayland");

    // xclip asks under the X11 name UTF8_STRING for what was offered as text/plain;charset=utf-8.
    // It is read once, without retrying.
    const auto read = run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s, u"-t"_s, u"UTF8_STRING"_s});
    EXPECT_EQ(read.out, u"from Wayland"_s) << read.error.toStdString();
}

TEST_F(GnomeShellTest, TheVirtualKeyboardTypesIntoTheFocusedWaylandWindow)
{
    QProcess window;
    auto environment = this->environment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    window.setProcessEnvironment(environment);
    endWithTheTest(window);
    window.start(QStringLiteral(PASTIVA_TEST_HELPERS "/line_edit_window"), {});
    ASSERT_TRUE(waitFor([&] { return window.canReadLine(); }));
    // Takes the window's first line off the pipe, so that later reads hold only answers to "text".
    window.readLine();
    ASSERT_TRUE(waitFor([&] { return !m_shell.focusedWindowClass().isEmpty(); })) << "the window got no focus";

    ASSERT_TRUE(m_shell.typeText(u"Typed, Here!"_s)) << m_shell.error().toStdString();
    // Shift with a adds a capital A, so "Typed, Here!" becomes "Typed, Here!A".
    ASSERT_TRUE(m_shell.pressChord({u"Shift_L"_s, u"a"_s})) << m_shell.error().toStdString();

    QString text;
    // Asked anew each round, since keys may still be arriving; two answers read together don't
    // match, and the next round decides.
    EXPECT_TRUE(waitFor([&] {
        window.write("text\n");
        window.waitForReadyRead(500);
        text = QString::fromUtf8(window.readAll()).trimmed();
        return text == u"Typed, Here!A"_s;
    })) << text.toStdString();
    // This window is not in m_programs, so the fixture's destructor does not end it.
    window.closeWriteChannel();
    window.waitForFinished(5000);
}

TEST_F(GnomeShellTest, StoppingEndsTheShell)
{
    const auto pid = static_cast<pid_t>(m_shell.shellPid());
    // kill() takes 0 as the caller's own process group, which would always be found below.
    ASSERT_GT(pid, 0);

    m_shell.stop();

    // Signal 0 only checks that the process exists; an unreaped one still counts.
    EXPECT_NE(::kill(pid, 0), 0) << "the Shell still runs";
}

TEST_F(GnomeShellTest, AnUnknownKeyIsAnError)
{
    EXPECT_FALSE(m_shell.pressChord({u"NoSuchKey"_s}));
    EXPECT_NE(m_shell.error().indexOf(u"NoSuchKey"_s), -1) << m_shell.error().toStdString();
}

} // namespace
} // namespace pastiva::test
