// Pastiva with its GNOME Shell extension, as a GNOME user runs them: the
// extension of this build enabled in a private headless Shell, Pastiva as the
// Shell's own user (the extension serves only a program it can see is the one
// it was installed with), other programs copying and taking pastes in native
// Wayland windows, keys pressed and the panel icon clicked through the
// Shell's virtual devices.
#include "GnomeSession.h"
#include "support/DatabaseQuery.h"
#include "support/QtPrinting.h"
#include "support/Unprivileged.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace pastiva::test {
namespace {

const auto uuid = u"pastiva@norvell.com"_s;
const auto extensionPath = u"/com/norvell/Pastiva/ShellExtension"_s;
const auto extensionInterface = u"com.norvell.Pastiva.ShellExtension"_s;
const auto accessDenied = u"com.norvell.Pastiva.Error.AccessDenied"_s;

class GnomeExtensionTest : public GnomeSession {
protected:
    GnomeExtensionTest()
        : GnomeSession({QStringLiteral(PASTIVA_GNOME_SHELL_EXTENSION)})
    {
    }
    ~GnomeExtensionTest() override
    {
        stopPastiva();
        if (!m_userHome.isEmpty())
            QDir(m_userHome).removeRecursively();
    }

    void SetUp() override
    {
        GnomeSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(waitFor([&] { return evaluateOk(extensionState()) == u"1"_s; }))
            << "the extension is not enabled: " << evaluate(extensionState()).toStdString();
        // A home of the Shell's user, for Pastiva run as that user.
        m_userHome = QDir::tempPath() + u"/pastiva-gnome-%1"_s.arg(QCoreApplication::applicationPid());
        for (const auto &folder : {u""_s, u"/config"_s, u"/data"_s, u"/cache"_s, u"/runtime"_s}) {
            QDir().mkpath(m_userHome + folder);
            handToShellUser(m_userHome + folder);
        }
        QFile(m_userHome + u"/runtime"_s)
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    static QString extensionState()
    {
        return u"String(imports.ui.main.extensionManager.lookup('%1')?.state)"_s.arg(uuid);
    }
    QString evaluate(const QString &code) { return m_shell.evaluate(code); }
    QString evaluateOk(const QString &code)
    {
        bool ok = false;
        const auto value = m_shell.evaluate(code, &ok);
        return ok ? value : QString();
    }
    // The logic module's state, as the Shell holds it.
    QString logic(const QString &expression)
    {
        return evaluateOk(u"(l => String(%2))(imports.ui.main.extensionManager.lookup('%1').stateObj._logic)"_s.arg(
            uuid, expression));
    }

    static void handToShellUser(const QString &path)
    {
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nogroup), 0);
        }
    }

    QProcessEnvironment userEnvironment() const
    {
        auto environment = this->environment();
        environment.insert(u"HOME"_s, m_userHome);
        environment.insert(u"XDG_CONFIG_HOME"_s, m_userHome + u"/config"_s);
        environment.insert(u"XDG_DATA_HOME"_s, m_userHome + u"/data"_s);
        environment.insert(u"XDG_CACHE_HOME"_s, m_userHome + u"/cache"_s);
        environment.insert(u"XDG_STATE_HOME"_s, m_userHome + u"/state"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_userHome + u"/runtime"_s);
        return environment;
    }
    static void asShellUser(QProcess &process)
    {
        // The Shell's user, when the tests run as root (see GnomeShell).
        process.setChildProcessModifier(childOfTheTest());
    }

    void writeSettings(const QJsonObject &settings)
    {
        const auto folder = m_userHome + u"/config/Pastiva"_s;
        QDir().mkpath(folder);
        handToShellUser(folder);
        QFile file(folder + u"/defaults.json"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(settings).toJson());
        file.close();
        handToShellUser(file.fileName());
    }

    // Pastiva as the Shell's user; answers once the extension serves it.
    void startPastiva()
    {
        m_pastiva.setProcessEnvironment(userEnvironment());
        m_pastiva.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // After endWithTheTest, whose own modifier this one takes the place of.
        endWithTheTest(m_pastiva);
        asShellUser(m_pastiva);
        m_pastiva.start(QStringLiteral(PASTIVA_EXECUTABLE), {});
        ASSERT_TRUE(m_pastiva.waitForStarted());
        ASSERT_TRUE(waitFor([&] { return pastiva({u"list"_s}).status == 0; }, 30000)) << "Pastiva did not come up";
        ASSERT_TRUE(waitFor([&] { return logic(u"l._pastiva !== null && l._hotkeyBound"_s) == u"true"_s; }))
            << "the extension does not serve Pastiva";
    }
    void stopPastiva()
    {
        if (m_pastiva.state() == QProcess::NotRunning)
            return;
        m_pastiva.terminate();
        m_pastiva.waitForFinished(15000);
    }
    ProgramRun pastiva(const QStringList &arguments) const
    {
        return runProgram(QStringLiteral(PASTIVA_EXECUTABLE), arguments, userEnvironment());
    }
    QString database() const { return m_userHome + u"/data/Dunmarra/Storage.sqlite"_s; }
    qint64 items() const { return queryNumber(database(), "SELECT count(*) FROM HistoryItem"); }
    qint64 itemsOf(const QString &application) const
    {
        const auto sql = u"SELECT count(*) FROM HistoryItem WHERE application = '%1'"_s.arg(application).toUtf8();
        return queryNumber(database(), sql.constData());
    }

    bool press(const QStringList &keys) { return m_shell.pressChord(keys); }
    bool popupHasTheKeyboard()
    {
        return waitFor([&] { return m_shell.focusedWindowClass() == u"Pastiva"_s; });
    }

    // A GTK window with a text field, in front with the keyboard.
    QProcess &openTextField()
    {
        auto &window = *m_programs.emplace_back(std::make_unique<QProcess>());
        auto environment = this->environment();
        environment.insert(u"GDK_BACKEND"_s, u"wayland"_s);
        window.setProcessEnvironment(environment);
        endWithTheTest(window);
        window.start(QStringLiteral(PASTIVA_TEST_SOURCES "/helpers/gtk_entry.py"), {});
        EXPECT_TRUE(waitFor([&] { return window.canReadLine(); })) << window.readAllStandardError().toStdString();
        window.readLine();
        EXPECT_TRUE(waitFor([&] { return m_shell.focusedWindowClass() == u"com.norvell.Pastiva.GtkEntry"_s; }));
        return window;
    }
    static QString textOf(QProcess &window)
    {
        window.readAll();
        window.write("text\n");
        window.waitForReadyRead(2000);
        return QString::fromUtf8(window.readLine()).trimmed();
    }

    // Calls the extension's object as whoever `bus` is; the error's name, or
    // empty when it answered.
    static QString callExtension(QDBusConnection bus, const QString &method, const QVariantList &arguments = {})
    {
        auto call = QDBusMessage::createMethodCall(u"org.gnome.Shell"_s, extensionPath, extensionInterface, method);
        call.setArguments(arguments);
        const auto reply = bus.call(call, QDBus::Block, 10000);
        return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
    }

    QString m_userHome;
    QProcess m_pastiva;
};

TEST_F(GnomeExtensionTest, CopiesInWaylandProgramsGetTheirApplicationAndIgnoredOnesAreNotKept)
{
    // The Qt program's Wayland application id is its program's name.
    writeSettings({{u"ignoredApps"_s, QJsonArray{u"qt_copy"_s}}});
    startPastiva();

    copyFrom(Toolkit::gtk, {{u"text/plain;charset=utf-8"_s, "from a GTK window"}});
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    EXPECT_EQ(itemsOf(u"com.norvell.Pastiva.GtkCopy"_s), 1);

    // The ignored application's copy, first reaching us seconds before the
    // Shell's report that its window took the keyboard (the GTK window's is
    // then the last one heard of), then as it comes.
    const auto delayReports = u"(l._realCall = l._callPastiva, l._callPastiva = (m, s, v) => m === 'FocusChanged' ? "
                              u"imports.gi.GLib.timeout_add(0, 3000, () => l._realCall(m, s, v)) : "
                              u"l._realCall(m, s, v), true)"_s;
    ASSERT_EQ(logic(delayReports), u"true"_s);
    copyFrom(Toolkit::qt, {{u"text/plain;charset=utf-8"_s, "secret reported late"}});
    ASSERT_EQ(logic(u"(l._callPastiva = l._realCall, true)"_s), u"true"_s);
    copyFrom(Toolkit::qt, {{u"text/plain;charset=utf-8"_s, "secret reported at once"}});
    // A copy after them shows the two were seen and passed over.
    wlCopy(u"text/plain;charset=utf-8"_s, "the next copy");
    const auto list = [&] { return pastiva({u"list"_s}).out; };
    ASSERT_TRUE(waitFor([&] { return list().contains(u"the next copy"_s); })) << list().toStdString();
    EXPECT_EQ(list().count(u"secret"_s), 0) << list().toStdString();
    EXPECT_EQ(items(), 2);
}

TEST_F(GnomeExtensionTest, HotkeyOverAWaylandWindowOpensThePopupAndAltReturnPastesIntoIt)
{
    startPastiva();
    wlCopy(u"text/plain;charset=utf-8"_s, "alpha one");
    wlCopy(u"text/plain;charset=utf-8"_s, "beta two");
    ASSERT_TRUE(waitFor([&] { return items() == 2; }));
    auto &field = openTextField();

    ASSERT_TRUE(press({u"Super_L"_s, u"Shift_L"_s, u"c"_s})) << m_shell.error().toStdString();
    ASSERT_TRUE(popupHasTheKeyboard()) << m_shell.focusedWindowClass().toStdString();
    // The search field has the keys: the older copy is the one left to choose.
    ASSERT_TRUE(m_shell.typeText(u"alpha"_s));
    const auto selected = [&] { return pastiva({u"get"_s, u"--selected"_s}).out; };
    ASSERT_TRUE(waitFor([&] { return selected().contains(u"\"alpha one\""_s); })) << selected().toStdString();
    ASSERT_TRUE(press({u"Alt_L"_s, u"Return"_s}));

    QString text;
    EXPECT_TRUE(waitFor([&] { return (text = textOf(field)) == u"alpha one"_s; })) << text.toStdString();
    EXPECT_EQ(m_shell.focusedWindowClass(), u"com.norvell.Pastiva.GtkEntry"_s);
}

TEST_F(GnomeExtensionTest, HoldingTheHotkeyStepsAndLettingGoChooses)
{
    startPastiva();
    wlCopy(u"text/plain;charset=utf-8"_s, "alpha one");
    wlCopy(u"text/plain;charset=utf-8"_s, "beta two");
    ASSERT_TRUE(waitFor([&] { return items() == 2; }));
    openTextField();
    // Keys pressed and let go one by one, held in between, on a keyboard of
    // the Shell's seat (keysyms: Super_L, Shift_L, c).
    const auto key = [&](uint keysym, bool down) {
        return evaluateOk(u"(() => { const {Clutter, GLib} = imports.gi;"
                          u" globalThis.heldKeys = globalThis.heldKeys || Clutter.get_default_backend()"
                          u".get_default_seat().create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);"
                          u" heldKeys.notify_keyval(GLib.get_monotonic_time(), %1, Clutter.KeyState.%2);"
                          u" return 'done'; })()"_s.arg(keysym)
                              .arg(down ? u"PRESSED"_s : u"RELEASED"_s))
            == u"done"_s;
    };
    const auto selected = [&] { return pastiva({u"get"_s, u"--selected"_s}).out; };
    ASSERT_TRUE(key(0xffeb, true) && key(0xffe1, true) && key(0x63, true) && key(0x63, false));
    ASSERT_TRUE(popupHasTheKeyboard());
    ASSERT_TRUE(waitFor([&] { return selected().contains(u"\"beta two\""_s); })) << selected().toStdString();
    ASSERT_TRUE(key(0x63, true) && key(0x63, false));
    ASSERT_TRUE(waitFor([&] { return selected().contains(u"\"alpha one\""_s); })) << selected().toStdString();
    ASSERT_TRUE(key(0xffe1, false) && key(0xffeb, false));

    const auto clipboard = [&] {
        return run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s, u"-t"_s, u"UTF8_STRING"_s}).out;
    };
    EXPECT_TRUE(waitFor([&] { return clipboard() == u"alpha one"_s; })) << clipboard().toStdString();
    EXPECT_TRUE(waitFor([&] { return m_shell.focusedWindowClass() != u"Pastiva"_s; })) << "the popup stayed open";
}

TEST_F(GnomeExtensionTest, PanelIconIsThereWhilePastivaRunsAndItsClickOpensThePopup)
{
    const auto panelIcon = u"String(imports.ui.main.panel.statusArea['%1'] !== undefined)"_s.arg(uuid);
    EXPECT_EQ(evaluateOk(panelIcon), u"false"_s) << "shown before Pastiva runs";
    startPastiva();
    ASSERT_TRUE(waitFor([&] { return evaluateOk(panelIcon) == u"true"_s; }));
    // Clicked once laid out in the top bar's right-hand part, not at the
    // corner a button has before.
    const auto placed = u"(b => String(b.mapped && b.get_transformed_position()[0] > global.stage.width / 2))"
                        u"(imports.ui.main.panel.statusArea['%1'])"_s.arg(uuid);
    ASSERT_TRUE(waitFor([&] { return evaluateOk(placed) == u"true"_s; })) << evaluate(placed).toStdString();

    const auto click = evaluateOk(u"(() => { const {Clutter, GLib} = imports.gi;"
                                  u" const button = imports.ui.main.panel.statusArea['%1'];"
                                  u" const [x, y] = button.get_transformed_position();"
                                  u" const [width, height] = button.get_transformed_size();"
                                  u" const seat = Clutter.get_default_backend().get_default_seat();"
                                  u" globalThis.testPointer = globalThis.testPointer || "
                                  u"seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
                                  u" const time = GLib.get_monotonic_time();"
                                  u" testPointer.notify_absolute_motion(time, x + width / 2, y + height / 2);"
                                  u" testPointer.notify_button(time + 1000, 1, Clutter.ButtonState.PRESSED);"
                                  u" testPointer.notify_button(time + 2000, 1, Clutter.ButtonState.RELEASED);"
                                  u" return 'clicked'; })()"_s.arg(uuid));
    ASSERT_EQ(click, u"clicked"_s);
    EXPECT_TRUE(popupHasTheKeyboard()) << m_shell.focusedWindowClass().toStdString();

    stopPastiva();
    EXPECT_TRUE(waitFor([&] { return evaluateOk(panelIcon) == u"false"_s; })) << "left behind by Pastiva";
    EXPECT_EQ(logic(u"l._hotkeyBound"_s), u"false"_s) << "the hotkey left bound";
}

TEST_F(GnomeExtensionTest, StrangersOnTheBusAreRefusedBothWays)
{
    // No Pastiva yet: the extension serves nobody, not even the owner of
    // Pastiva's name when that is another program.
    auto stranger = m_shell.bus();
    EXPECT_EQ(callExtension(stranger, u"FocusHistory"_s), accessDenied);
    ASSERT_TRUE(stranger.registerService(u"com.norvell.Pastiva"_s));
    EXPECT_EQ(callExtension(stranger, u"FocusHistory"_s), accessDenied);
    EXPECT_EQ(callExtension(stranger, u"TypeKeys"_s, {QVariant::fromValue(QList<uint>{29, 47})}), accessDenied);
    stranger.unregisterService(u"com.norvell.Pastiva"_s);

    // Pastiva listens only to the Shell.
    startPastiva();
    const auto owner = stranger.interface()->serviceOwner(u"com.norvell.Pastiva"_s).value();
    auto call = QDBusMessage::createMethodCall(
        owner, u"/com/norvell/Pastiva/GnomeShell"_s, u"com.norvell.Pastiva.GnomeShell"_s, u"HotkeyPressed"_s);
    const auto reply = stranger.call(call, QDBus::Block, 10000);
    EXPECT_EQ(reply.errorName(), accessDenied);
    EXPECT_NE(m_shell.focusedWindowClass(), u"Pastiva"_s) << "a stranger opened the popup";
}

} // namespace
} // namespace pastiva::test
