// The popup as a user meets it: the real program on a private X server with a
// window manager, keys and clicks from xdotool, the clipboard read with xclip,
// and a Qt line edit of another process as the window the user works in.
#include "e2e/RunningPastiva.h"
#include "platform/x11/HelperWindow.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QPoint>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using pastiva::test::HelperWindow;
using pastiva::test::waitFor;

const auto popupTitle = u"Pastiva"_s;
const auto questionTitle = u"Clear the clipboard history?"_s;

class PopupTest : public pastiva::test::RunningPastiva {
protected:
    PopupTest()
        : RunningPastiva(pastiva::test::XvfbServer::WindowManager::openbox)
    {
    }

    void SetUp() override
    {
        RunningPastiva::SetUp();
        start();
        for (const auto *text : {"first copy", "second copy", "third copy"})
            copy(text);
        ASSERT_NE(m_edit.id(), 0u);
        // Out of the way of the popups the tests open at the pointer.
        xdotool({u"windowmove"_s, QString::number(m_edit.id()), u"40"_s, u"40"_s});
        ASSERT_TRUE(waitFor([&] { return activeWindow() == m_edit.id(); })) << "the line edit never had the keyboard";
    }

    void press(const QString &keys) const { xdotool({u"key"_s, keys}); }

    quint32 activeWindow() const { return run(u"xdotool"_s, {u"getactivewindow"_s}).out.trimmed().toUInt(); }
    bool popupShown() const { return shownWindow(popupTitle) != 0; }
    QPoint position(quint32 window) const
    {
        const auto geometry = run(u"xdotool"_s, {u"getwindowgeometry"_s, QString::number(window)}).out;
        const auto match = QRegularExpression(u"Position: (-?\\d+),(-?\\d+)"_s).match(geometry);
        return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-1, -1);
    }
    int width(quint32 window) const
    {
        const auto geometry = run(u"xdotool"_s, {u"getwindowgeometry"_s, QString::number(window)}).out;
        return QRegularExpression(u"Geometry: (\\d+)x"_s).match(geometry).captured(1).toInt();
    }
    int height(quint32 window) const
    {
        const auto geometry = run(u"xdotool"_s, {u"getwindowgeometry"_s, QString::number(window)}).out;
        return QRegularExpression(u"Geometry: \\d+x(\\d+)"_s).match(geometry).captured(1).toInt();
    }
    QString clipboard() const { return run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}).out; }
    QString selectedText() const { return pastiva({u"get"_s, u"--selected"_s}).out; }

    // The hotkey, and the popup has the keyboard.
    void openWithHotkey()
    {
        press(u"super+shift+c"_s);
        ASSERT_TRUE(waitFor([&] { return activeWindowName() == popupTitle; })) << "the popup did not take the keyboard";
    }

    HelperWindow m_edit{u"line_edit_window"_s, {}};
};

TEST_F(PopupTest, OpensAtThePointerFiltersAndCopiesWithReturn)
{
    xdotool({u"mousemove"_s, u"400"_s, u"300"_s});
    openWithHotkey();
    EXPECT_EQ(position(shownWindow(popupTitle)), QPoint(400, 300));

    xdotool({u"type"_s, u"secon"_s});
    ASSERT_TRUE(waitFor([&] { return selectedText().contains(u"second copy"_s); }))
        << selectedText().toStdString() << pastiva({u"list"_s}).out.toStdString();
    press(u"Return"_s);
    EXPECT_TRUE(waitFor([&] { return clipboard() == u"second copy"_s; })) << clipboard().toStdString();
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));
    // Copied, not pasted: the line edit has the keyboard again and nothing typed in it.
    EXPECT_TRUE(waitFor([&] { return activeWindow() == m_edit.id(); }));
    EXPECT_EQ(m_edit.ask("text"), QString());
}

TEST_F(PopupTest, StaysInsideTheScreenAndOutOfTaskbars)
{
    // The screen is 1280 x 1024; the popup is at most 450 x 800.
    const QSize screen(1280, 1024);
    for (const QPoint pointer : {QPoint(400, 900), QPoint(1200, 1000), QPoint(1200, 20)}) {
        SCOPED_TRACE(pointer.y());
        xdotool({u"mousemove"_s, QString::number(pointer.x()), QString::number(pointer.y())});
        openWithHotkey();
        const auto window = shownWindow(popupTitle);
        const QRect frame(position(window), QSize(width(window), height(window)));
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // What taskbars and pagers read: the popup is no task, at every opening.
        const auto state = run(u"xprop"_s, {u"-id"_s, QString::number(window), u"_NET_WM_STATE"_s}).out;
        EXPECT_TRUE(state.contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s)) << state.toStdString();
        EXPECT_TRUE(state.contains(u"_NET_WM_STATE_SKIP_PAGER"_s)) << state.toStdString();
        press(u"Escape"_s);
        ASSERT_TRUE(waitFor([&] { return !popupShown(); }));
    }
}

TEST_F(PopupTest, TranslucentOnlyWhileACompositorRuns)
{
    // The window's visual: 32 bits deep with an alpha channel, 24 without.
    const auto depth = [&] {
        openWithHotkey();
        const auto info = run(u"xwininfo"_s, {u"-id"_s, QString::number(shownWindow(popupTitle))}).out;
        press(u"Escape"_s);
        EXPECT_TRUE(waitFor([&] { return !popupShown(); }));
        return QRegularExpression(u"Depth: (\\d+)"_s).match(info).captured(1).toInt();
    };
    EXPECT_EQ(depth(), 24);

    // picom started after Pastiva, then stopped.
    QProcess picom;
    picom.setProcessEnvironment(environment());
    picom.start(u"picom"_s, {u"--backend"_s, u"xrender"_s, u"--no-fading-openclose"_s});
    ASSERT_TRUE(picom.waitForStarted());
    EXPECT_TRUE(waitFor([&] { return depth() == 32; }, 15000)) << "still opaque with a compositor";
    picom.terminate();
    ASSERT_TRUE(picom.waitForFinished(10000));
    EXPECT_TRUE(waitFor([&] { return depth() == 24; }, 15000)) << "still translucent without a compositor";
}

TEST_F(PopupTest, PastesIntoTheWindowBeforeItWithAltReturn)
{
    openWithHotkey();
    xdotool({u"type"_s, u"third"_s});
    ASSERT_TRUE(waitFor([&] { return selectedText().contains(u"third copy"_s); }));
    press(u"alt+Return"_s);
    EXPECT_TRUE(waitFor([&] { return m_edit.ask("text") == u"third copy"_s; }));
    EXPECT_FALSE(popupShown());
}

TEST_F(PopupTest, HoldingTheHotkeyStepsDownAndLettingGoChooses)
{
    xdotool({u"keydown"_s, u"super+shift"_s});
    press(u"c"_s);
    ASSERT_TRUE(waitFor([&] { return activeWindowName() == popupTitle; }));
    ASSERT_TRUE(waitFor([&] { return selectedText().contains(u"third copy"_s); })) << "the newest is selected first";
    press(u"c"_s);
    press(u"c"_s);
    ASSERT_TRUE(waitFor([&] { return selectedText().contains(u"first copy"_s); })) << selectedText().toStdString();
    xdotool({u"keyup"_s, u"super+shift"_s});
    EXPECT_TRUE(waitFor([&] { return clipboard() == u"first copy"_s; })) << clipboard().toStdString();
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));
}

TEST_F(PopupTest, ALetterTypedAfterTheWindowManagerTookTheReleaseIsTyping)
{
    copy("chat");
    copy("other");
    copy("hat");
    // Opened with the hotkey held; the modifiers are let go while another
    // client holds the keyboard (as a window manager's bindings do), so the
    // popup never hears the release. The hotkey's letter typed next is typing.
    xdotool({u"keydown"_s, u"super+shift"_s});
    press(u"c"_s);
    ASSERT_TRUE(waitFor([&] { return activeWindowName() == popupTitle; }));
    ASSERT_TRUE(waitFor([&] { return selectedText().contains(u"\"hat"_s); }));
    {
        HelperWindow grab(u"keyboard_grab"_s, {});
        ASSERT_NE(grab.id(), 0u) << "the keyboard could not be taken";
        xdotool({u"keyup"_s, u"super+shift"_s});
    }
    ASSERT_TRUE(popupShown());
    // Taken for a step, the C would move to "other" and leave "hat" to search
    // for, which finds "hat" first.
    xdotool({u"type"_s, u"chat"_s});
    EXPECT_TRUE(waitFor([&] { return selectedText().contains(u"\"chat"_s); })) << selectedText().toStdString();
    press(u"Return"_s);
    EXPECT_TRUE(waitFor([&] { return clipboard() == u"chat"_s; })) << clipboard().toStdString();
}

TEST_F(PopupTest, EscapeAndClicksElsewhereClose)
{
    openWithHotkey();
    press(u"Escape"_s);
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));
    EXPECT_TRUE(waitFor([&] { return activeWindow() == m_edit.id(); })) << "the keyboard was not given back";

    // The popup away from the line edit, then a click into the line edit.
    const QPoint edit = position(m_edit.id());
    xdotool({u"mousemove"_s, u"600"_s, u"400"_s});
    openWithHotkey();
    xdotool({u"mousemove"_s, QString::number(edit.x() + 20), QString::number(edit.y() + 10), u"click"_s, u"1"_s});
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));
    EXPECT_EQ(activeWindow(), m_edit.id());

    // The hotkey again, released: a second press closes it.
    openWithHotkey();
    press(u"super+shift+c"_s);
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));
}

TEST_F(PopupTest, LaunchingAgainOpensAndClosesIt)
{
    // The window is made at its first opening: it appears at the height of
    // its list, as at every later opening, rather than growing into it.
    ASSERT_EQ(pastiva({}).status, 0);
    ASSERT_TRUE(waitFor([&] { return popupShown(); })) << "the second launch did not open it";
    const int firstHeight = height(shownWindow(popupTitle));
    ASSERT_TRUE(waitFor([&] { return activeWindowName() == popupTitle; })) << "the popup did not take the keyboard";
    // The server says the popup is active before the program has taken in
    // its activation, which selects the newest (keys come after it; our
    // question over the bus may not).
    EXPECT_TRUE(waitFor([&] { return selectedText().contains(u"third copy"_s); }));
    ASSERT_EQ(pastiva({}).status, 0);
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));
    EXPECT_TRUE(waitFor([&] { return activeWindow() == m_edit.id(); }));

    ASSERT_EQ(pastiva({}).status, 0);
    ASSERT_TRUE(waitFor([&] { return activeWindowName() == popupTitle; }));
    EXPECT_EQ(height(shownWindow(popupTitle)), firstHeight);
    ASSERT_EQ(pastiva({}).status, 0);
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));
}

TEST_F(PopupTest, QuestionsKeepThePopupOpenBehindThem)
{
    openWithHotkey();
    press(u"ctrl+alt+BackSpace"_s); // the footer's clear
    ASSERT_TRUE(waitFor([&] { return shownWindow(questionTitle) != 0; })) << "no question";
    EXPECT_TRUE(popupShown());
    press(u"Escape"_s); // no
    EXPECT_TRUE(waitFor([&] { return shownWindow(questionTitle) == 0; }));
    EXPECT_TRUE(waitFor([&] { return activeWindowName() == popupTitle; })) << activeWindowName().toStdString();
    EXPECT_EQ(titles().size(), 3);

    press(u"ctrl+alt+BackSpace"_s);
    ASSERT_TRUE(waitFor([&] { return shownWindow(questionTitle) != 0; }));
    press(u"alt+c"_s); // yes, clear
    EXPECT_TRUE(waitFor([&] { return titles().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return !popupShown(); }));

    // The automation's clear asks the same question, and a no is its answer.
    copy("kept");
    auto bus = QDBusConnection::connectToBus(m_bus.address(), u"popup-test"_s);
    const auto call = QDBusMessage::createMethodCall(
                          u"com.norvell.Pastiva"_s, u"/com/norvell/Pastiva"_s, u"com.norvell.Pastiva"_s, u"Clear"_s)
        << false;
    QDBusPendingReply<> reply = bus.asyncCall(call, 60000);
    ASSERT_TRUE(waitFor([&] { return shownWindow(questionTitle) != 0; }));
    press(u"Escape"_s);
    ASSERT_TRUE(waitFor([&] { return reply.isFinished(); }));
    EXPECT_EQ(reply.error().name(), u"com.norvell.Pastiva.Error.Declined"_s);
    EXPECT_EQ(titles(), QStringList{u"kept"_s});
}

} // namespace
