#include "platform/x11/X11FrontApplication.h"

#include "platform/freedesktop/DesktopEntries.h"
#include "platform/x11/HelperWindow.h"
#include "platform/x11/WindowConnection.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11WindowFocus.h"
#include "support/ScopedVariable.h"
#include "support/TemporaryHome.h"
#include "support/XvfbServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// The clipboard's reader, as the program runs it: another program copies,
// and the copy tells which application it named as in front.
class CopyReader {
public:
    explicit CopyReader(const x11::X11FrontApplication &front)
        : m_pasteboard(front)
    {
        QObject::connect(&m_pasteboard, &Pasteboard::changed, &m_pasteboard, [this] {
            while (auto snapshot = m_pasteboard.takeSnapshot())
                m_snapshots << *snapshot;
        });
    }
    bool isConnected() const { return m_pasteboard.isConnected(); }

    std::optional<ApplicationInfo> copy()
    {
        const qsizetype before = m_snapshots.size();
        QProcess owner;
        owner.start(QStringLiteral(PASTIVA_TEST_HELPERS "/clipboard_owner"), {u"UTF8_STRING=copy %1"_s.arg(before)});
        const bool read = test::waitFor([&] { return m_snapshots.size() > before; });
        owner.kill();
        owner.waitForFinished();
        if (!read)
            return ApplicationInfo{u"(no copy)"_s, {}, {}};
        return m_snapshots.last().frontApplication;
    }

private:
    x11::X11Pasteboard m_pasteboard;
    QList<PasteboardSnapshot> m_snapshots;
};

// Desktop entries in a temporary XDG_DATA_HOME only, and a display with a
// window manager that publishes the active window.
class X11FrontApplicationTest : public testing::Test {
protected:
    // QFile does not create missing directories, so addEntry relies on this one.
    X11FrontApplicationTest() { QDir().mkpath(applications()); }

    void SetUp() override
    {
        ASSERT_TRUE(m_server.isRunning()) << m_server.error().toStdString();
        ASSERT_TRUE(m_focus.isConnected());
    }

    QString applications() const { return m_home.dataHome() + "/applications"_L1; }
    QString addEntry(const QString &id, const QString &keys) const
    {
        // The file name without its suffix is the entry's id: "notes" becomes notes.desktop and is
        // expected back as the identifier "notes".
        const QString path = applications() + u'/' + id + ".desktop"_L1;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\n" + keys.toUtf8());
        return path;
    }

    // A window of another process, active.
    std::unique_ptr<test::HelperWindow> activeWindow(const QStringList &arguments)
    {
        // Returns only after the wait for activation, so callers can query the front at once. The
        // checks are EXPECT because gtest's ASSERT macros need a function returning void. The
        // caller must keep the pointer: dropping it closes the window.
        auto window = std::make_unique<test::HelperWindow>(u"test_window"_s, arguments);
        EXPECT_NE(window->id(), 0u);
        EXPECT_TRUE(m_focus.waitUntilActive(window->id(), std::chrono::seconds(10)));
        return window;
    }

    test::TemporaryHome m_home;
    test::XvfbServer m_server{test::XvfbServer::WindowManager::openbox}; // with the desktop's data
    // Set after the window manager started (it needs the desktop's data) and
    // before the backends below start connecting on threads of their own,
    // which read the environment: changing it meanwhile is a race.
    test::ScopedVariable m_dataDirs{"XDG_DATA_DIRS", QFile::encodeName(m_home.path() + "/none"_L1)};
    // Members are built in this order and destroyed in reverse, so the entries outlive the focus
    // made from them, and both outlive m_front.
    freedesktop::DesktopEntries m_entries;
    x11::X11WindowFocus m_focus{m_entries};
    x11::X11FrontApplication m_front{m_focus, m_entries};
};

TEST_F(X11FrontApplicationTest, NamesTheApplicationByItsDesktopEntry)
{
    EXPECT_EQ(m_front.current(), std::nullopt) << "no window is active yet";

    const QString gtk = addEntry(u"org.example.Gtk"_s, u"Name=GTK Editor\nName[de]=GTK-Editor\n"_s);
    // This entry matches the class of the first window below, which also carries a GTK id.
    // Expecting "GTK Editor" there shows that the id is preferred to the class.
    addEntry(u"gedit"_s, u"Name=By file name\n"_s);
    const QString kde = addEntry(u"org.example.Kde"_s, u"Name=KDE Terminal\n"_s);
    const QString scribble = addEntry(u"org.example.Scribble"_s, u"Name=Scribble\nStartupWMClass=Scribble\n"_s);
    const QString notes = addEntry(u"notes"_s, u"Name=Notes\n"_s);

    // Each expected value is identifier, entry path and name. Scribble is found through
    // StartupWMClass, as its file name differs from its class, and class "Notes" finds
    // notes.desktop despite the capital. With no entry, the identifier is the class ("Bare", not
    // the "bare" before it) or the GTK id as given, and path and name stay empty.
    const struct {
        QStringList arguments;
        ApplicationInfo expected;
    } cases[] = {
        {{u"--class"_s, u"gedit"_s, u"Gedit"_s, u"--gtk-id"_s, u"org.example.Gtk"_s},
            {u"org.example.Gtk"_s, gtk, u"GTK Editor"_s}},
        {{u"--class"_s, u"konsole"_s, u"konsole"_s, u"--kde-desktop-file"_s, u"org.example.Kde"_s},
            {u"org.example.Kde"_s, kde, u"KDE Terminal"_s}},
        {{u"--class"_s, u"scribble"_s, u"Scribble"_s}, {u"org.example.Scribble"_s, scribble, u"Scribble"_s}},
        {{u"--class"_s, u"notes"_s, u"Notes"_s}, {u"notes"_s, notes, u"Notes"_s}},
        {{u"--class"_s, u"bare"_s, u"Bare"_s}, {u"Bare"_s, {}, {}}},
        {{u"--gtk-id"_s, u"org.example.Missing"_s}, {u"org.example.Missing"_s, {}, {}}},
    };
    for (const auto &c : cases) {
        const auto window = activeWindow(c.arguments);
        EXPECT_EQ(m_front.current(), c.expected) << c.arguments.join(u' ').toStdString();
    }

    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "de_DE.UTF-8");
    {
        // The name now comes from Name[de]: the locale de_DE is served by a key for the language
        // alone.
        const auto window = activeWindow({u"--gtk-id"_s, u"org.example.Gtk"_s});
        EXPECT_EQ(m_front.current(), (ApplicationInfo{u"org.example.Gtk"_s, gtk, u"GTK-Editor"_s}));
    }
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_MESSAGES", saved[1]);
    qputenv("LANG", saved[2]);

    // The window manager updates the active window some time after the helper has gone, so this
    // polls.
    EXPECT_TRUE(test::waitFor([&] { return !m_front.current(); })) << "the last window closed: none is active";
}

TEST_F(X11FrontApplicationTest, OurOwnWindowsStandForTheWindowBeforeThem)
{
    const auto editor = activeWindow({u"--class"_s, u"editor"_s, u"Editor"_s});
    const ApplicationInfo expected{u"Editor"_s, {}, {}};
    ASSERT_EQ(m_front.current(), expected);

    {
        // A window with our process id, as Qt marks the popup.
        const auto ours
            = activeWindow({u"--class"_s, u"pastiva"_s, u"Pastiva"_s, u"--pid"_s, QString::number(::getpid())});
        // Our window is active here, yet both the application and the window id must still be the
        // editor's.
        EXPECT_EQ(m_front.current(), expected);
        EXPECT_EQ(m_focus.frontWindow(), editor->id());
    }
    {
        // Built directly, not through activeWindow, so that its id is registered before the wait
        // for activation. It gets no --pid argument, so the registration is what marks it as ours.
        test::HelperWindow registered(u"test_window"_s, {u"--class"_s, u"popup"_s, u"Popup"_s});
        m_focus.addOwnWindow(registered.id());
        ASSERT_TRUE(m_focus.waitUntilActive(registered.id(), std::chrono::seconds(10)));
        EXPECT_EQ(m_front.current(), expected);

        // Our window stays active while the one it stands for disappears; the answer must become
        // empty, not fall back to our own window.
        editor->close();
        EXPECT_TRUE(test::waitFor([&] { return !m_front.current(); }))
            << "the window before ours is gone, so no application is in front";
    }
}

TEST_F(X11FrontApplicationTest, EachCopyNamesTheApplicationInFrontWhenItWasMade)
{
    // The clipboard's reader keeps what it learnt of the window in front
    // between copies; each step below changes what it must tell.
    CopyReader reader(m_front);
    ASSERT_TRUE(reader.isConnected());
    const auto copy = [&] { return reader.copy(); };
    const ApplicationInfo editorApplication{u"Editor"_s, {}, {}};

    const auto editor = activeWindow({u"--class"_s, u"editor"_s, u"Editor"_s});
    EXPECT_EQ(copy(), editorApplication);
    EXPECT_EQ(copy(), editorApplication);
    {
        const auto browser = activeWindow({u"--class"_s, u"browser"_s, u"Browser"_s});
        EXPECT_EQ(copy(), (ApplicationInfo{u"Browser"_s, {}, {}})) << "switched to just before the copy";
        ASSERT_TRUE(m_focus.activate(editor->id()));
        ASSERT_TRUE(m_focus.waitUntilActive(editor->id(), std::chrono::seconds(10)));
        EXPECT_EQ(copy(), editorApplication) << "back to the first window";
    }

    // The window in front names its application anew.
    const x11::WindowConnection connection;
    const QByteArray id = "org.example.Renamed";
    xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, editor->id(), connection.atom("_GTK_APPLICATION_ID"),
        connection.atom("UTF8_STRING"), 8, uint32_t(id.size()), id.constData());
    connection.sync();
    const ApplicationInfo renamed{u"org.example.Renamed"_s, {}, {}};
    EXPECT_EQ(copy(), renamed);

    const auto ours = activeWindow({u"--class"_s, u"pastiva"_s, u"Pastiva"_s, u"--pid"_s, QString::number(::getpid())});
    EXPECT_EQ(copy(), renamed) << "our own window stands for the one before it";
    editor->close();
    ASSERT_TRUE(test::waitFor([&] { return !m_front.current(); }));
    EXPECT_EQ(copy(), std::nullopt) << "the window before ours is gone";
}

// The server hands the ids of a program that quit to the next one that
// connects. A window that vanished while still named as active, then a window
// of the next program with the same id made active: copies made in front of
// it name its application, not none.
TEST_F(X11FrontApplicationTest, AWindowThatComesBackUnderAGoneWindowsIdIsNamed)
{
    CopyReader reader(m_front);
    ASSERT_TRUE(reader.isConnected());
    const auto copy = [&] { return reader.copy(); };
    // A window of a program of ours, never mapped (so the window manager
    // leaves it and the active window alone), named as active by hand.
    const auto makeActive = [](xcb_connection_t *program, xcb_window_t window, const QByteArray &windowClass) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(program)).data;
        xcb_create_window(program, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(program, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
            uint32_t(windowClass.size()), windowClass.constData());
        const auto *active
            = xcb_intern_atom_reply(program, xcb_intern_atom(program, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr);
        xcb_change_property(
            program, XCB_PROP_MODE_REPLACE, screen->root, active->atom, XCB_ATOM_WINDOW, 32, 1, &window);
        std::free(const_cast<xcb_intern_atom_reply_t *>(active));
        std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
    };

    xcb_connection_t *gone = xcb_connect(nullptr, nullptr);
    const xcb_window_t window = xcb_generate_id(gone);
    makeActive(gone, window, QByteArray("gone\0Gone\0", 10));
    EXPECT_EQ(copy(), (ApplicationInfo{u"Gone"_s, {}, {}}));
    xcb_disconnect(gone); // its window goes, still named as active
    xcb_connection_t *next = xcb_connect(nullptr, nullptr);
    const xcb_window_t nextWindow = xcb_generate_id(next);
    // The reader hears that the window is gone, while it is still named.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    if (nextWindow != window) {
        xcb_disconnect(next);
        GTEST_SKIP() << "the server gave the next program other ids";
    }
    makeActive(next, nextWindow, QByteArray("mousepad\0Mousepad\0", 18));
    EXPECT_EQ(copy(), (ApplicationInfo{u"Mousepad"_s, {}, {}}));
    EXPECT_EQ(copy(), (ApplicationInfo{u"Mousepad"_s, {}, {}}));
    xcb_disconnect(next);
}

} // namespace
