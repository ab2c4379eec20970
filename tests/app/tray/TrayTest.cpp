// The tray icon as users meet it: Pastiva running as its own process on a
// private X server with openbox, shown by a real XEmbed tray (trayer) or
// registered with a StatusNotifierItem watcher on a private session bus, and
// clicked with xdotool.
#include "core/storage/Storage.h"
#include "support/DatabaseQuery.h"
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryHome.h"
#include "support/TrayIcon.h"
#include "support/Wait.h"
#include "support/XvfbServer.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

using test::ProgramRun;

const auto logTraySeen = u"Tray icon shown in the system tray"_s;
const auto logToggle = u"Asked to open the popup under the tray icon"_s;

// openbox without its Alt+button bindings, which take Alt+click on any
// client (the tray too) for moving windows.
const auto openboxConfiguration = R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <mouse><context name="Client">
    <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
  </context></mouse>
</openbox_config>
)";

class TrayTest : public testing::Test {
protected:
    TrayTest() { qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8()); }
    ~TrayTest() override
    {
        for (auto *process : {&m_pastiva, &m_tray, &m_watcher, &m_xfconf, &m_windowManager}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                process->waitForFinished(15000);
            }
        }
    }

    // openbox's own configuration, as a user who changed nothing has it.
    void useStockOpenbox() { m_stockOpenbox = true; }

    void SetUp() override
    {
        ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString();
        ASSERT_FALSE(m_bus.address().isEmpty());
        QFile rc(m_home.path() + u"/openbox-rc.xml"_s);
        ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
        rc.write(openboxConfiguration);
        rc.close();
        launch(m_windowManager, u"openbox"_s,
            m_stockOpenbox ? QStringList{u"--sm-disable"_s}
                           : QStringList{u"--sm-disable"_s, u"--config-file"_s, rc.fileName()});
        // A window mapped while openbox still starts (trayer's panel) may be
        // left where it was made.
        ASSERT_TRUE(m_x.waitForWindowManager()) << "openbox did not take over the screen";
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
        test::endWithTheTest(process);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted()) << program.toStdString();
    }
    ProgramRun run(const QString &program, const QStringList &arguments) const
    {
        return test::runProgram(program, arguments, environment());
    }
    ProgramRun cli(const QStringList &arguments) const { return run(QStringLiteral(PASTIVA_EXECUTABLE), arguments); }
    QString setting(const QString &name) const { return cli({u"defaults"_s, u"read"_s, name}).out.trimmed(); }
    void setSetting(const QString &name, const QString &value) const
    {
        ASSERT_EQ(cli({u"defaults"_s, u"write"_s, name, value}).status, 0);
    }

    // Once trayer has placed its panel at the bottom edge: it takes the tray's
    // selection first, and an icon that docked in between was seen left in an
    // unplaced panel of one pixel.
    void startTray()
    {
        m_tray.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launch(m_tray, u"trayer"_s,
            {u"--edge"_s, u"bottom"_s, u"--align"_s, u"right"_s, u"--widthtype"_s, u"request"_s, u"--height"_s,
                u"24"_s});
        static const QRegularExpression heightLine(uR"(Height: (\d+))"_s);
        const int screenHeight = heightLine.match(run(u"xwininfo"_s, {u"-root"_s}).out).captured(1).toInt();
        ASSERT_GT(screenHeight, 0);
        ASSERT_TRUE(waitFor([&] {
            const auto panel = test::trayerPanel(run(u"xwininfo"_s, {u"-root"_s, u"-tree"_s}).out);
            return panel && panel->y() + panel->height() == screenHeight;
        })) << "trayer did not place its panel";
    }
    void startWatcher()
    {
        launch(m_watcher, QStringLiteral(PASTIVA_TEST_HELPERS "/sni_watcher"), {});
        ASSERT_TRUE(m_watcher.waitForReadyRead(15000));
    }
    void startPastiva()
    {
        m_pastiva.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_pastiva, &QProcess::readyReadStandardError,
            [this] { m_log += QString::fromUtf8(m_pastiva.readAllStandardError()); });
        launch(m_pastiva, QStringLiteral(PASTIVA_EXECUTABLE), {});
        ASSERT_TRUE(waitFor([&] { return cli({u"list"_s}).status == 0; })) << "Pastiva did not come up";
    }
    bool logged(const QString &line, int times = 1)
    {
        return waitFor([&] { return m_log.count(line) >= times; });
    }

    // The icon's window inside trayer's (or another panel's, by its
    // WM_CLASS), in root coordinates.
    std::optional<QRect> xembedIcon(const QString &panelClass = QString()) const
    {
        return test::trayerIcon(run(u"xwininfo"_s, {u"-root"_s, u"-tree"_s}).out, panelClass);
    }
    // tint2 at the bottom edge with nothing but its tray, on a panel of `colour`.
    void startTint2(const QString &colour)
    {
        QFile rc(m_home.path() + u"/tint2rc"_s);
        ASSERT_TRUE(rc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rc.write(u"panel_items = S\npanel_size = 100%% 28\npanel_position = bottom right horizontal\n"
                 u"rounded = 0\nborder_width = 0\nbackground_color = %1 100\nborder_color = #000000 0\n"
                 u"panel_background_id = 1\nsystray_padding = 4 2 4\nsystray_background_id = 0\n"
                 u"systray_icon_size = 22\n"_s.arg(colour)
                     .toUtf8());
        rc.close();
        m_tray.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launch(m_tray, u"tint2"_s, {u"-c"_s, rc.fileName()});
    }
    // xfce4-panel at the bottom edge with nothing but its tray, which shows
    // StatusNotifierItems, in the GTK theme `theme`; its settings service
    // first, which this bus does not start on demand.
    void startXfcePanel(const QString &theme)
    {
        const auto folder = m_home.configHome() + u"/xfce4/xfconf/xfce-perchannel-xml"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile channel(folder + u"/xfce4-panel.xml"_s);
        ASSERT_TRUE(channel.open(QIODevice::WriteOnly | QIODevice::Truncate));
        channel.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty"><property name="plugin-1" type="string" value="systray"/></property>
</channel>
)");
        channel.close();
        if (m_xfconf.state() == QProcess::NotRunning) {
            // In the library folder of the machine's architecture.
            QString xfconfd;
            for (const auto &architecture : QDir(u"/usr/lib"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (QFile::exists(u"/usr/lib/%1/xfce4/xfconf/xfconfd"_s.arg(architecture)))
                    xfconfd = u"/usr/lib/%1/xfce4/xfconf/xfconfd"_s.arg(architecture);
            }
            ASSERT_FALSE(xfconfd.isEmpty()) << "no xfconfd";
            launch(m_xfconf, xfconfd, {});
        }
        qputenv("GTK_THEME", theme.toUtf8());
        m_tray.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        launch(m_tray, u"xfce4-panel"_s, {});
        qunsetenv("GTK_THEME");
    }
    void stopTray()
    {
        m_tray.terminate();
        ASSERT_TRUE(m_tray.waitForFinished(15000));
    }
    QImage grab(const QRect &area) const
    {
        const auto file = m_home.path() + u"/grab.png"_s;
        run(QStringLiteral(PASTIVA_TEST_HELPERS "/screen_grab"),
            {QString::number(area.x()), QString::number(area.y()), QString::number(area.width()),
                QString::number(area.height()), file});
        return QImage(file);
    }
    // A click with the keys in `modifiers` held (xdotool's names).
    void click(const QRect &icon, int button, const QStringList &modifiers = {}) const
    {
        // xdotool waits for ever for a move to where the pointer already is:
        // come from beside the icon.
        const QPoint beside = icon.topLeft() - QPoint(5, 5);
        QStringList arguments{u"mousemove"_s, u"--sync"_s, QString::number(beside.x()), QString::number(beside.y()),
            u"mousemove"_s, u"--sync"_s, QString::number(icon.center().x()), QString::number(icon.center().y())};
        if (!modifiers.isEmpty())
            arguments << u"keydown"_s << modifiers.join(u'+');
        arguments << u"click"_s << QString::number(button);
        if (!modifiers.isEmpty())
            arguments << u"keyup"_s << modifiers.join(u'+');
        ASSERT_EQ(run(u"xdotool"_s, arguments).status, 0);
    }

    // Our windows on screen: the icon, and a menu or dialog when open.
    qsizetype visibleWindows() const
    {
        return run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"pastiva"_s})
            .out.split(u'\n', Qt::SkipEmptyParts)
            .size();
    }

    // The popup: our window on screen that is not the icon.
    std::optional<QRect> popupFrame(const QRect &icon) const
    {
        static const QRegularExpression corner(uR"(Absolute upper-left (X|Y):\s+(-?\d+))"_s);
        static const QRegularExpression size(uR"((Width|Height):\s+(\d+))"_s);
        for (const auto &id : run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"pastiva"_s})
                                  .out.split(u'\n', Qt::SkipEmptyParts)) {
            const auto info = run(u"xwininfo"_s, {u"-id"_s, id}).out;
            QRect frame;
            for (auto it = corner.globalMatch(info); it.hasNext();) {
                const auto match = it.next();
                (match.captured(1) == u"X" ? frame.moveLeft(match.captured(2).toInt())
                                           : frame.moveTop(match.captured(2).toInt()));
            }
            for (auto it = size.globalMatch(info); it.hasNext();) {
                const auto match = it.next();
                if (match.captured(1) == u"Width")
                    frame.setWidth(match.captured(2).toInt());
                else
                    frame.setHeight(match.captured(2).toInt());
            }
            if (frame.isValid() && frame != icon && frame.width() > 100)
                return frame;
        }
        return std::nullopt;
    }
    // A right click until the menu is one more window of ours on screen: a
    // press that comes while a window of ours is being mapped (the about
    // window just opened) can go unanswered.
    bool openMenu(const QRect &icon) const
    {
        const auto before = visibleWindows();
        for (int attempt = 0; attempt < 5; ++attempt) {
            click(icon, 3);
            if (waitFor([&] { return visibleWindows() > before; }, 3000))
                return true;
        }
        return false;
    }

    QDBusMessage watcherProperty(const QString &name)
    {
        auto get = QDBusMessage::createMethodCall(u"org.kde.StatusNotifierWatcher"_s, u"/StatusNotifierWatcher"_s,
            u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.kde.StatusNotifierWatcher"_s << name;
        return m_busConnection.call(get);
    }
    QStringList registeredItems()
    {
        const auto reply = watcherProperty(u"RegisteredStatusNotifierItems"_s);
        return reply.arguments().isEmpty()
            ? QStringList()
            : reply.arguments().constFirst().value<QDBusVariant>().variant().toStringList();
    }
    QDBusMessage itemCall(
        const QString &item, const QString &interface, const QString &method, const QVariantList &arguments)
    {
        const auto slash = item.indexOf(u'/');
        auto call = QDBusMessage::createMethodCall(item.left(slash), item.mid(slash), interface, method);
        call.setArguments(arguments);
        return m_busConnection.call(call);
    }
    QString itemProperty(const QString &item, const QString &name)
    {
        const auto reply
            = itemCall(item, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {u"org.kde.StatusNotifierItem"_s, name});
        return reply.arguments().isEmpty() ? QString()
                                           : reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
    }
    // The bytes of every image the item offers as its icon.
    QByteArray iconPixmaps(const QString &item)
    {
        const auto reply = itemCall(
            item, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {u"org.kde.StatusNotifierItem"_s, u"IconPixmap"_s});
        if (reply.arguments().isEmpty())
            return {};
        const auto argument = reply.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusArgument>();
        QByteArray all;
        argument.beginArray();
        while (!argument.atEnd()) {
            int width = 0, height = 0;
            QByteArray bytes;
            argument.beginStructure();
            argument >> width >> height >> bytes;
            argument.endStructure();
            all += bytes;
        }
        argument.endArray();
        return all;
    }
    // The title of the item's tooltip, which carries what a menu bar's title would.
    QString toolTipTitle(const QString &item)
    {
        const auto reply = itemCall(
            item, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {u"org.kde.StatusNotifierItem"_s, u"ToolTip"_s});
        if (reply.arguments().isEmpty())
            return {};
        const auto argument = reply.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusArgument>();
        QString iconName, title;
        argument.beginStructure();
        argument >> iconName;
        argument.beginArray();
        while (!argument.atEnd()) {
            int width = 0, height = 0;
            QByteArray bytes;
            argument.beginStructure();
            argument >> width >> height >> bytes;
            argument.endStructure();
        }
        argument.endArray();
        argument >> title;
        argument.endStructure();
        return title;
    }
    void activate(const QString &item, const QStringList &modifiers = {})
    {
        if (!modifiers.isEmpty())
            run(u"xdotool"_s, {u"keydown"_s, modifiers.join(u'+')});
        const auto reply = itemCall(item, u"org.kde.StatusNotifierItem"_s, u"Activate"_s, {QVariant(10), QVariant(10)});
        if (!modifiers.isEmpty())
            run(u"xdotool"_s, {u"keyup"_s, modifiers.join(u'+')});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    test::TemporaryHome m_home;
    test::XvfbServer m_x;
    test::PrivateBus m_bus;
    QDBusConnection m_busConnection = m_bus.connect();
    QProcess m_windowManager;
    QProcess m_tray;
    QProcess m_watcher;
    QProcess m_xfconf;
    QProcess m_pastiva;
    QString m_log;
    bool m_stockOpenbox = false;
};

class StockOpenboxTrayTest : public TrayTest {
protected:
    StockOpenboxTrayTest() { useStockOpenbox(); }
};

TEST_F(TrayTest, OnAnXEmbedTrayClicksTogglePopupAndSwitchRecording)
{
    startTray();
    startPastiva();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = xembedIcon()).has_value(); })) << "no icon in the tray";

    click(*icon, 1);
    EXPECT_TRUE(logged(logToggle));

    const auto enabledLook = grab(*icon);
    click(*icon, 1, {u"alt"_s});
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreEvents"_s) == u"true"_s; }));
    EXPECT_EQ(setting(u"ignoreOnlyNextEvent"_s), u"false"_s);
    EXPECT_TRUE(waitFor([&] { return grab(*icon) != enabledLook; })) << "the icon does not look disabled";
    click(*icon, 1, {u"alt"_s});
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreEvents"_s) == u"false"_s; }));
    EXPECT_TRUE(waitFor([&] { return grab(*icon) == enabledLook; }));

    // Alt+Shift: off for the next copy only; again: on, and the flag cleared.
    click(*icon, 1, {u"alt"_s, u"shift"_s});
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreOnlyNextEvent"_s) == u"true"_s; }));
    EXPECT_EQ(setting(u"ignoreEvents"_s), u"true"_s);
    click(*icon, 1, {u"alt"_s, u"shift"_s});
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreOnlyNextEvent"_s) == u"false"_s; }));
    EXPECT_EQ(setting(u"ignoreEvents"_s), u"false"_s);
    // None of these clicks was a popup toggle.
    EXPECT_EQ(m_log.count(logToggle), 1);
}

TEST_F(TrayTest, AClickOpensThePopupAboveAnIconAtTheBottomAndAnotherClosesIt)
{
    startTray();
    startPastiva();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = xembedIcon()).has_value(); }));

    click(*icon, 1);
    std::optional<QRect> popup;
    ASSERT_TRUE(waitFor([&] { return (popup = popupFrame(*icon)).has_value(); })) << "no popup";
    // trayer sits at the screen's bottom edge: the popup opens above it, whatever popupPosition says.
    EXPECT_LE(popup->bottom(), icon->top());
    EXPECT_LT(std::abs(popup->center().x() - icon->center().x()), popup->width());
    click(*icon, 1);
    EXPECT_TRUE(waitFor([&] { return !popupFrame(*icon); })) << "a second click leaves it open";
}

TEST_F(TrayTest, FollowsShowInStatusBarAndATrayStartedLater)
{
    setSetting(u"showInStatusBar"_s, u"false"_s);
    startPastiva();
    ASSERT_TRUE(logged(u"No system tray yet"_s));
    startTray();
    ASSERT_TRUE(logged(logTraySeen));
    EXPECT_FALSE(xembedIcon()) << "shown although showInStatusBar is off";

    setSetting(u"showInStatusBar"_s, u"true"_s);
    EXPECT_TRUE(waitFor([&] { return xembedIcon().has_value(); }));
    setSetting(u"showInStatusBar"_s, u"false"_s);
    EXPECT_TRUE(waitFor([&] { return !xembedIcon(); }));
}

TEST_F(TrayTest, MenuQuitEndsTheProgramAndClearsTheHistoryWhenAsked)
{
    setSetting(u"clearOnQuit"_s, u"true"_s);
    startTray();
    startPastiva();
    QProcess::startDetached(u"sh"_s, {u"-c"_s, u"printf secret | exec xclip -selection clipboard -i"_s});
    ASSERT_TRUE(waitFor([&] { return cli({u"list"_s}).out.contains(u"secret"_s); }));
    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = xembedIcon()).has_value(); }));

    ASSERT_TRUE(openMenu(*icon));
    // Up from none is the menu's last entry, Quit.
    run(u"xdotool"_s, {u"key"_s, u"Up"_s, u"Return"_s});
    ASSERT_TRUE(m_pastiva.waitForFinished(30000)) << "still running after Quit";
    EXPECT_EQ(m_pastiva.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_pastiva.exitCode(), 0);
    EXPECT_EQ(test::queryNumber(Storage::urlIn(m_home.dataHome()), "SELECT COUNT(*) FROM HistoryItem"), 0);
}

TEST_F(TrayTest, MenuAboutShowsOneWindowBroughtToTheFront)
{
    startTray();
    startPastiva();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = xembedIcon()).has_value(); }));
    const auto aboutWindows = [&] {
        return run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^About Pastiva$"_s})
            .out.split(u'\n', Qt::SkipEmptyParts);
    };
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(openMenu(*icon)) << "no menu, time " << time;
        // Down from none is the first entry, Preferences; About is next.
        run(u"xdotool"_s, {u"key"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        ASSERT_TRUE(waitFor([&] { return aboutWindows().size() == 1; }));
        EXPECT_TRUE(waitFor([&] {
            return run(u"xdotool"_s, {u"getactivewindow"_s}).out.trimmed() == aboutWindows().value(0);
        })) << "not in front";
    }
    EXPECT_EQ(aboutWindows().size(), 1);
}

// The bus is asked without waiting at start; a watcher already there still
// gets the icon, and no one is told there is no tray.
TEST_F(TrayTest, RegistersWithAStatusNotifierWatcherRunningBeforeIt)
{
    startWatcher();
    startPastiva();
    EXPECT_TRUE(waitFor([&] { return !registeredItems().isEmpty(); })) << "no item registered";
    EXPECT_FALSE(m_log.contains(u"No system tray yet"_s));
}

TEST_F(TrayTest, RegistersWithAStatusNotifierWatcherThatAppearsLater)
{
    startPastiva();
    ASSERT_TRUE(logged(u"No system tray yet"_s));
    startWatcher();
    QString item;
    ASSERT_TRUE(waitFor([&] {
        const auto items = registeredItems();
        item = items.value(0);
        return !items.isEmpty();
    })) << "no item registered";

    // Such a tray tells no geometry; the pointer stands in for it.
    activate(item);
    EXPECT_TRUE(logged(logToggle));

    // The newest copy shows only when asked for: it may be a password.
    QProcess::startDetached(u"sh"_s, {u"-c"_s, u"printf 'hello tray' | exec xclip -selection clipboard -i"_s});
    ASSERT_TRUE(waitFor([&] { return cli({u"list"_s}).out.contains(u"hello tray"_s); }));
    EXPECT_EQ(toolTipTitle(item), u"Pastiva"_s);
    setSetting(u"showRecentCopyInMenuBar"_s, u"true"_s);
    EXPECT_TRUE(waitFor([&] { return toolTipTitle(item) == u"hello tray"_s; }));
    QProcess::startDetached(u"sh"_s, {u"-c"_s, u"printf 'a later copy' | exec xclip -selection clipboard -i"_s});
    EXPECT_TRUE(waitFor([&] { return toolTipTitle(item) == u"a later copy"_s; }));
    setSetting(u"showRecentCopyInMenuBar"_s, u"false"_s);
    EXPECT_TRUE(waitFor([&] { return toolTipTitle(item) == u"Pastiva"_s; }));

    const auto enabledLook = iconPixmaps(item);
    ASSERT_FALSE(enabledLook.isEmpty());
    // Besides the pixmaps, the name of a symbolic image of the icon theme,
    // which such a host draws in its panel's own colours; paused, another.
    EXPECT_EQ(itemProperty(item, u"IconName"_s), u"com.norvell.Pastiva-tray-pastiva-symbolic"_s);
    activate(item, {u"alt"_s});
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreEvents"_s) == u"true"_s; }));
    EXPECT_TRUE(waitFor([&] { return iconPixmaps(item) != enabledLook; }));
    EXPECT_EQ(itemProperty(item, u"IconName"_s), u"com.norvell.Pastiva-tray-pastiva-paused-symbolic"_s);
    EXPECT_TRUE(QFile::exists(
        QStringLiteral(PASTIVA_TEST_SOURCES "/../data/icons/tray/") + itemProperty(item, u"IconName"_s) + u".svg"_s))
        << "no such image to install";
    EXPECT_EQ(m_log.count(logToggle), 1);
    // Such a tray's middle click: recording on again, and off.
    for (const auto *expected : {"false", "true"}) {
        const auto reply
            = itemCall(item, u"org.kde.StatusNotifierItem"_s, u"SecondaryActivate"_s, {QVariant(10), QVariant(10)});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_TRUE(waitFor([&] { return setting(u"ignoreEvents"_s) == QLatin1StringView(expected); }));
    }

    setSetting(u"showInStatusBar"_s, u"false"_s);
    EXPECT_TRUE(waitFor([&] { return registeredItems().isEmpty(); }));
    setSetting(u"showInStatusBar"_s, u"true"_s);
    EXPECT_TRUE(waitFor([&] { return !registeredItems().isEmpty(); }));
}

// Stock openbox takes Alt+click on every window, the icon's too: the middle
// button and the menu pause recording there.
TEST_F(StockOpenboxTrayTest, AMiddleClickTheMenuAndTheCommandLinePauseRecording)
{
    startTray();
    startPastiva();
    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = xembedIcon()).has_value(); })) << "no icon in the tray";
    const auto recordingLook = grab(*icon);

    click(*icon, 2);
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreEvents"_s) == u"true"_s; })) << "a middle click did not pause";
    EXPECT_TRUE(waitFor([&] { return grab(*icon) != recordingLook; })) << "the icon does not look paused";
    // A second press within Qt's double-click time (400 ms) is a double
    // click, which a tray icon has for the left button only.
    QThread::msleep(600);
    click(*icon, 2);
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreEvents"_s) == u"false"_s; }));
    EXPECT_TRUE(waitFor([&] { return grab(*icon) == recordingLook; }));

    // Preferences, About, then Pause recording and its first choice.
    ASSERT_TRUE(openMenu(*icon));
    run(u"xdotool"_s, {u"key"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Right"_s});
    run(u"xdotool"_s, {u"key"_s, u"Return"_s});
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreEvents"_s) == u"true"_s; })) << "the menu did not pause";
    const double end = setting(u"ignoreEventsUntil"_s).toDouble();
    EXPECT_NEAR(end, QDateTime::currentSecsSinceEpoch() + 5 * 60, 60) << "not for 5 minutes";
    QProcess::startDetached(u"sh"_s, {u"-c"_s, u"printf 'while paused' | exec xclip -selection clipboard -i"_s});

    // Paused, the menu's last entry but one resumes.
    ASSERT_TRUE(openMenu(*icon));
    run(u"xdotool"_s, {u"key"_s, u"Up"_s, u"Up"_s, u"Return"_s});
    ASSERT_TRUE(waitFor([&] { return setting(u"ignoreEvents"_s) == u"false"_s; })) << "the menu did not resume";
    EXPECT_EQ(setting(u"ignoreEventsUntil"_s), u"0"_s);
    EXPECT_FALSE(cli({u"list"_s}).out.contains(u"while paused"_s)) << "recorded while paused";

    const auto paused = cli({u"pause"_s, u"10"_s});
    EXPECT_EQ(paused.status, 0) << paused.error.toStdString();
    EXPECT_TRUE(paused.out.startsWith(u"Recording paused until "_s)) << paused.out.toStdString();
    EXPECT_EQ(setting(u"ignoreEvents"_s), u"true"_s);
    EXPECT_TRUE(waitFor([&] { return grab(*icon) != recordingLook; }));
    const auto resumed = cli({u"resume"_s});
    EXPECT_EQ(resumed.status, 0);
    EXPECT_EQ(resumed.out, u"Recording resumed\n"_s);
    EXPECT_EQ(setting(u"ignoreEvents"_s), u"false"_s);
    const auto untilResumed = cli({u"pause"_s});
    EXPECT_EQ(untilResumed.out, u"Recording paused until you resume it (pastiva resume)\n"_s);
    EXPECT_EQ(setting(u"ignoreEventsUntil"_s), u"0"_s);

    const struct {
        QStringList arguments;
        int status;
    } refused[] = {
        {{u"pause"_s, u"0"_s}, 2},
        {{u"pause"_s, u"soon"_s}, 2},
        {{u"pause"_s, u"1"_s, u"2"_s}, 2},
        {{u"pause"_s, u"20000"_s}, 1}, // longer than a week: the program refuses it
        {{u"resume"_s, u"now"_s}, 2},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const auto run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_FALSE(run.error.isEmpty());
    }
    EXPECT_EQ(setting(u"ignoreEvents"_s), u"true"_s) << "a refused pause changed the state";
}

// The lightness of the drawing in `image`: its pixels that are not the
// panel's colour, from 0 to 1.
double drawingLightness(const QImage &image, const QColor &panel)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.lightness() - panel.lightness()) > 60) {
                sum += pixel.lightnessF();
                ++count;
            }
        }
    }
    return count > 10 ? sum / count : -1;
}

// An XEmbed tray tells no colours, and the desktop's palette says nothing of
// the panel's: the icon follows what the panel shows around it, also when
// the panel comes back in other colours.
TEST_F(TrayTest, OnAnXEmbedPanelTheIconStandsOutOnThePanelsColours)
{
    const QColor dark(0x20, 0x20, 0x20), light(0xf0, 0xf0, 0xf0);
    startTint2(dark.name());
    startPastiva();
    const auto tint2 = u"(\"tint2\" \"Tint2\")"_s;
    std::optional<QRect> icon;
    ASSERT_TRUE(waitFor([&] { return (icon = xembedIcon(tint2)).has_value(); })) << "no icon in tint2";
    EXPECT_TRUE(waitFor([&] { return drawingLightness(grab(*icon), dark) > 0.7; }))
        << "dark on a dark panel: " << drawingLightness(grab(*icon), dark);

    stopTray();
    startTint2(light.name());
    ASSERT_TRUE(waitFor([&] { return (icon = xembedIcon(tint2)).has_value(); })) << "no icon in the new tint2";
    const auto lightness = [&] { return drawingLightness(grab(*icon), light); };
    EXPECT_TRUE(waitFor([&] { return lightness() >= 0 && lightness() < 0.3; }))
        << "light on a light panel: " << lightness();
}

// xfce4-panel shows the item as a StatusNotifierItem, in the colours of its
// GTK theme, which Qt's palette knows nothing of.
TEST_F(TrayTest, InXfcePanelTheIconStandsOutOnADarkAndALightTheme)
{
    static const QRegularExpression heightLine(uR"(Height: (\d+))"_s);
    const int screenHeight = heightLine.match(run(u"xwininfo"_s, {u"-root"_s}).out).captured(1).toInt();
    ASSERT_GT(screenHeight, 0);
    const QRect panelStart(0, screenHeight - 28, 48, 28);
    const auto drawing = [&] {
        const auto picture = grab(panelStart);
        return drawingLightness(picture, picture.pixelColor(picture.width() - 1, picture.height() / 2));
    };
    startXfcePanel(u"Adwaita:dark"_s);
    startPastiva();
    ASSERT_TRUE(waitFor([&] { return !registeredItems().isEmpty(); })) << "not shown as a StatusNotifierItem";
    EXPECT_TRUE(waitFor([&] { return drawing() > 0.7; })) << "on a dark theme: " << drawing();

    stopTray();
    startXfcePanel(u"Adwaita"_s);
    EXPECT_TRUE(waitFor([&] { return drawing() >= 0 && drawing() < 0.3; })) << "on a light theme: " << drawing();
}

} // namespace
