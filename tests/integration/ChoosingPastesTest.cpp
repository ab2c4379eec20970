// Choosing an item, on the real desktop backends: it goes back onto the X11
// clipboard with our markers and is pasted into the window that was in front,
// a Qt line edit of another process, under a window manager.
#include "core/clipboard/Clipboard.h"
#include "core/settings/Defaults.h"
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/HelperWindow.h"
#include "platform/x11/X11FrontApplication.h"
#include "platform/x11/X11KeyboardSimulator.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11WindowFocus.h"
#include "platform/x11/XkbKeyCodeMapper.h"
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

TEST(ChoosingPastesTest, TheItemReachesTheWindowInFront)
{
    test::XvfbServer server(test::XvfbServer::WindowManager::openbox);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    test::TemporaryHome home;
    Defaults defaults(home.configHome() + u"/Pastiva"_s);
    QString error;
    auto storage = Storage::open(Storage::urlIn(home.dataHome()), defaults, nullptr, &error);
    ASSERT_TRUE(storage) << error.toStdString();

    freedesktop::DesktopEntries entries;
    x11::X11WindowFocus focus(entries);
    x11::X11FrontApplication front(focus, entries);
    x11::X11Pasteboard pasteboard(front);
    x11::X11KeyboardSimulator keyboard;
    const auto mapper = x11::XkbKeyCodeMapper::create(&error);
    ASSERT_TRUE(mapper) << error.toStdString();
    Clipboard clipboard(pasteboard, defaults, storage->mainContext());
    clipboard.setServices({nullptr, mapper.get(), &keyboard, &focus});

    test::HelperWindow edit(u"line_edit_window"_s, {});
    ASSERT_NE(edit.id(), 0u);
    ASSERT_TRUE(focus.waitUntilActive(edit.id(), 10s));
    ASSERT_EQ(focus.frontWindow(), edit.id()); // as the popup asks before it takes the keyboard

    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), "chosen text"),
        HistoryItemContent(PasteboardType::html(), "<b>chosen</b> text")});
    item->setApplication(u"org.gnome.TextEditor"_s);
    storage->mainContext().insert(item);
    clipboard.copy(item, true);
    clipboard.paste();
    EXPECT_TRUE(test::waitFor([&] { return edit.ask("text") == u"chosen text"; }));

    QProcess targets;
    targets.start(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, u"TARGETS"_s});
    ASSERT_TRUE(targets.waitForFinished(10000));
    const auto offered = QString::fromUtf8(targets.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(offered.contains(u"com.norvell.Pastiva"_s));
    EXPECT_TRUE(offered.contains(u"org.nspasteboard.source"_s));
    EXPECT_FALSE(offered.contains(u"text/html"_s)); // written without formatting
}

TEST(ChoosingPastesTest, XtermGetsTheItemThroughThePrimarySelection)
{
    test::XvfbServer server(test::XvfbServer::WindowManager::openbox);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    test::TemporaryHome home;
    Defaults defaults(home.configHome() + u"/Pastiva"_s);
    QString error;
    auto storage = Storage::open(Storage::urlIn(home.dataHome()), defaults, nullptr, &error);
    ASSERT_TRUE(storage) << error.toStdString();

    freedesktop::DesktopEntries entries;
    x11::X11WindowFocus focus(entries);
    x11::X11FrontApplication front(focus, entries);
    x11::X11Pasteboard pasteboard(front);
    x11::X11KeyboardSimulator keyboard;
    const auto mapper = x11::XkbKeyCodeMapper::create(&error);
    ASSERT_TRUE(mapper) << error.toStdString();
    Clipboard clipboard(pasteboard, defaults, storage->mainContext());
    clipboard.setServices({nullptr, mapper.get(), &keyboard, &focus});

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
            const auto window = focus.frontWindow();
            return window && focus.pasteTarget(*window) == PasteTarget::xterm;
        },
        20000));

    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), text)});
    storage->mainContext().insert(item);
    clipboard.copy(item);
    clipboard.paste();
    EXPECT_TRUE(test::waitFor([&] {
        QFile file(pasted);
        return file.open(QIODevice::ReadOnly) && file.readAll() == text;
    }));
}
