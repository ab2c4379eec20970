// The settings window as users meet it: Pastiva running as its own process on
// a private X server with openbox and a real XEmbed tray (trayer), opened from
// the tray menu and driven from the keyboard with xdotool, while the command
// line reads and writes the same settings.
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryHome.h"
#include "support/TrayIcon.h"
#include "support/Wait.h"
#include "support/XvfbServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class SettingsWindowRunTest : public testing::Test {
protected:
    SettingsWindowRunTest() { qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8()); }
    ~SettingsWindowRunTest() override
    {
        for (auto *process : {&m_pastiva, &m_tray, &m_windowManager}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                process->waitForFinished(15000);
            }
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString();
        ASSERT_FALSE(m_bus.address().isEmpty());
        launch(m_windowManager, u"openbox"_s, {u"--sm-disable"_s});
        // A window mapped while openbox still starts (trayer's panel) may be
        // left where it was made.
        ASSERT_TRUE(m_x.waitForWindowManager()) << "openbox did not take over the screen";
        launch(m_tray, u"trayer"_s,
            {u"--edge"_s, u"bottom"_s, u"--align"_s, u"right"_s, u"--widthtype"_s, u"request"_s, u"--height"_s,
                u"24"_s});
        launch(m_pastiva, QStringLiteral(PASTIVA_EXECUTABLE), {});
        ASSERT_TRUE(waitFor([&] { return cli({u"list"_s}).status == 0; })) << "Pastiva did not come up";
    }

    QProcessEnvironment environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s); // the test's own is offscreen
        return environment;
    }
    void launch(QProcess &process, const QString &program, const QStringList &arguments)
    {
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        test::endWithTheTest(process);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted()) << program.toStdString();
    }
    test::ProgramRun run(const QString &program, const QStringList &arguments) const
    {
        return test::runProgram(program, arguments, environment());
    }
    test::ProgramRun cli(const QStringList &arguments) const
    {
        return run(QStringLiteral(PASTIVA_EXECUTABLE), arguments);
    }
    QString setting(const QString &name) const { return cli({u"defaults"_s, u"read"_s, name}).out.trimmed(); }
    QJsonObject settingsFile() const
    {
        QFile file(m_home.configHome() + u"/Pastiva/defaults.json"_s);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    void keys(const QStringList &keys) const
    {
        ASSERT_EQ(run(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"50"_s} + keys).status, 0);
    }

    // The settings window, once it is shown and has the keyboard.
    QString activeSettingsWindow() const
    {
        const auto shown
            = run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"Pastiva Settings"_s}).out.trimmed();
        const auto active = run(u"xdotool"_s, {u"getactivewindow"_s}).out.trimmed();
        return !shown.isEmpty() && shown.split(u'\n').contains(active) ? active : QString();
    }

    // A picture of the window `id` as the screen shows it now.
    QByteArray picture(const QString &id) const
    {
        const auto shell = run(u"xdotool"_s, {u"getwindowgeometry"_s, u"--shell"_s, id}).out;
        const auto value = [&](const QString &name) {
            const QRegularExpression line(u"^"_s + name + u"=(\\d+)$"_s, QRegularExpression::MultilineOption);
            return line.match(shell).captured(1);
        };
        const auto file = m_home.path() + u"/window.png"_s;
        run(QStringLiteral(PASTIVA_TEST_HELPERS "/screen_grab"),
            {value(u"X"_s), value(u"Y"_s), value(u"WIDTH"_s), value(u"HEIGHT"_s), file});
        QFile png(file);
        return png.open(QIODevice::ReadOnly) ? png.readAll() : QByteArray();
    }

    void openFromTheTray()
    {
        std::optional<QRect> icon;
        ASSERT_TRUE(waitFor([&] {
            return (icon = test::trayerIcon(run(u"xwininfo"_s, {u"-root"_s, u"-tree"_s}).out)).has_value();
        })) << "no tray icon";
        // xdotool waits for ever for a move to where the pointer already is:
        // come from beside the icon.
        const QPoint beside = icon->topLeft() - QPoint(5, 5);
        ASSERT_EQ(run(u"xdotool"_s,
                      {u"mousemove"_s, u"--sync"_s, QString::number(beside.x()), QString::number(beside.y()),
                          u"mousemove"_s, u"--sync"_s, QString::number(icon->center().x()),
                          QString::number(icon->center().y()), u"click"_s, u"3"_s})
                      .status,
            0);
        // The menu's first entry is Preferences.
        ASSERT_TRUE(waitFor([&] {
            return run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"pastiva"_s})
                       .out.split(u'\n', Qt::SkipEmptyParts)
                       .size()
                >= 2;
        }));
        keys({u"Down"_s, u"Return"_s});
        ASSERT_TRUE(waitFor([&] { return !activeSettingsWindow().isEmpty(); })) << "no settings window";
    }

    test::TemporaryHome m_home;
    test::XvfbServer m_x;
    test::PrivateBus m_bus;
    QProcess m_windowManager;
    QProcess m_tray;
    QProcess m_pastiva;
};

TEST_F(SettingsWindowRunTest, FromTheTrayMenuTheWindowWritesWhatTheUserChangesAndFollowsTheCommandLine)
{
    const auto atStart = settingsFile(); // what the start itself writes
    openFromTheTray();
    EXPECT_EQ(settingsFile(), atStart) << "opening the window wrote settings";

    // Storage pane, the history size field (Alt+Z), a new size.
    keys({u"ctrl+2"_s, u"alt+z"_s, u"ctrl+a"_s, u"4"_s, u"2"_s, u"Return"_s});
    EXPECT_TRUE(waitFor([&] { return setting(u"historySize"_s) == u"42"_s; }))
        << setting(u"historySize"_s).toStdString();
    // Every digit typed counts: 1000 is stored as 1000, not cut to fit.
    keys({u"ctrl+a"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"Return"_s});
    EXPECT_TRUE(waitFor([&] { return setting(u"historySize"_s) == u"1000"_s; }))
        << setting(u"historySize"_s).toStdString();

    // Appearance pane: the search field switch follows a change from the
    // command line, so switching it from the keyboard turns it back on.
    keys({u"ctrl+3"_s});
    const auto window = activeSettingsWindow();
    QByteArray before;
    ASSERT_TRUE(waitFor([&] {
        const auto previous = std::exchange(before, picture(window));
        return !before.isEmpty() && before == previous; // painted, and nothing on it blinks
    }));
    ASSERT_EQ(cli({u"defaults"_s, u"write"_s, u"showSearch"_s, u"false"_s}).status, 0);
    ASSERT_TRUE(waitFor([&] { return picture(window) != before; })) << "the window did not change";
    keys({u"alt+e"_s});
    EXPECT_TRUE(waitFor([&] { return setting(u"showSearch"_s) == u"true"_s; }))
        << "the switch did not show the value written from the command line";

    // Escape closes it; the tray menu brings back the same window.
    keys({u"Escape"_s});
    ASSERT_TRUE(waitFor([&] { return activeSettingsWindow().isEmpty(); }));
    openFromTheTray();
}

} // namespace
