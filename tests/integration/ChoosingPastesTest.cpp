// Choosing an item, on the program's own X11 backends: it goes back onto the X11
// clipboard with our markers and is pasted into the window that was in front,
// a Qt line edit of another process, under a window manager.
#include "app/LinuxPlatform.h"
#include "app/manager/ClipboardManager.h"
#include "core/clipboard/Clipboard.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/x11/HelperWindow.h"
#include "support/PrivateBus.h"
#include "support/TemporaryHome.h"
#include "support/Wait.h"
#include "support/XvfbServer.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The program's own backends and clipboard manager on a private X server
// with a window manager, as the program builds them.
class ChoosingPastesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        QString error;
        platform = LinuxPlatform::create(LinuxPlatform::Session::x11, &error);
        ASSERT_TRUE(platform) << error.toStdString();
        manager = ClipboardManager::create(
            platform->services(), ClipboardManager::Places::standard(), Scheduler::main(), &error);
        ASSERT_TRUE(manager) << error.toStdString();
    }

    Clipboard &clipboard() { return manager->clipboard(); }
    x11::X11WindowFocus &focus() { return platform->windowFocus; }

    test::XvfbServer server{test::XvfbServer::WindowManager::openbox};
    test::TemporaryHome home;
    std::unique_ptr<LinuxPlatform> platform;
    std::unique_ptr<ClipboardManager> manager;
};

TEST_F(ChoosingPastesTest, TheItemReachesTheWindowInFront)
{

    test::HelperWindow edit(u"line_edit_window"_s, {});
    ASSERT_NE(edit.id(), 0u);
    ASSERT_TRUE(focus().waitUntilActive(edit.id(), 10s));
    ASSERT_EQ(focus().frontWindow(), edit.id()); // as the popup asks before it takes the keyboard

    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), "chosen text"),
        HistoryItemContent(PasteboardType::html(), "<b>chosen</b> text")});
    item->setApplication(u"org.gnome.TextEditor"_s);
    manager->storage().mainContext().insert(item);
    clipboard().copy(item, true);
    clipboard().paste();
    EXPECT_TRUE(test::waitFor([&] { return edit.ask("text") == u"chosen text"; }));

    QProcess targets;
    targets.start(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, u"TARGETS"_s});
    ASSERT_TRUE(targets.waitForFinished(10000));
    const auto offered = QString::fromUtf8(targets.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(offered.contains(u"com.norvell.Pastiva"_s));
    EXPECT_TRUE(offered.contains(u"org.nspasteboard.source"_s));
    EXPECT_FALSE(offered.contains(u"text/html"_s)); // written without formatting
}

TEST_F(ChoosingPastesTest, XtermGetsTheItemThroughThePrimarySelection)
{

    // The shell in the terminal writes what is pasted to a file as it comes.
    const auto pasted = home.path() + u"/pasted"_s;
    const QByteArray text = "chosen text";
    QProcess xterm;
    test::endWithTheTest(xterm);
    xterm.start(
        u"xterm"_s, {u"-e"_s, u"sh"_s, u"-c"_s, u"stty -icanon -echo; head -c %1 > \"$0\""_s.arg(text.size()), pasted});
    ASSERT_TRUE(xterm.waitForStarted());
    ASSERT_TRUE(test::waitFor(
        [&] {
            const auto window = focus().frontWindow();
            return window && focus().pasteTarget(*window) == PasteTarget::xterm;
        },
        20000));

    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), text)});
    manager->storage().mainContext().insert(item);
    clipboard().copy(item);
    clipboard().paste();
    EXPECT_TRUE(test::waitFor([&] {
        QFile file(pasted);
        return file.open(QIODevice::ReadOnly) && file.readAll() == text;
    }));
}
