// The popup opened from a tray icon in a panel at the top of the screen, as a
// StatusNotifierItem host opens it: the host tells only the click point, and
// the popup goes below the panel, not over it. A real panel (tint2) reserves
// the top of the screen; a StatusNotifierItem watcher stands in for the host.
#include "e2e/RunningPastiva.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using pastiva::test::waitFor;

constexpr int panelHeight = 30;

const auto tint2Configuration = R"(panel_items = T
panel_size = 100% 30
panel_position = top center horizontal
panel_layer = top
strut_policy = follow_size
panel_dock = 0
wm_menu = 0
taskbar_mode = single_desktop
)";

class PopupUnderPanelTest : public pastiva::test::RunningPastiva {
protected:
    PopupUnderPanelTest()
        : RunningPastiva(pastiva::test::XvfbServer::WindowManager::openbox)
    {
    }
    ~PopupUnderPanelTest() override
    {
        stop();
        for (auto *process : {&m_watcher, &m_panel}) {
            process->terminate();
            process->waitForFinished(10000);
        }
    }

    void startPanel()
    {
        const auto rc = m_home.path() + u"/tint2rc"_s;
        QFile file(rc);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tint2Configuration);
        file.close();
        m_panel.setProcessEnvironment(environment());
        m_panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_panel.start(u"tint2"_s, {u"-c"_s, rc});
        ASSERT_TRUE(m_panel.waitForStarted());
        // The window manager leaves the panel's strip out of the work area.
        ASSERT_TRUE(waitFor([&] {
            return run(u"xprop"_s, {u"-root"_s, u"_NET_WORKAREA"_s}).out.contains(u"= 0, %1,"_s.arg(panelHeight));
        })) << run(u"xprop"_s, {u"-root"_s, u"_NET_WORKAREA"_s}).out.toStdString();
    }
    void startWatcher()
    {
        m_watcher.setProcessEnvironment(environment());
        m_watcher.start(QStringLiteral(PASTIVA_TEST_HELPERS "/sni_watcher"), {});
        ASSERT_TRUE(m_watcher.waitForReadyRead(15000));
    }
    QStringList registeredItems()
    {
        auto get = QDBusMessage::createMethodCall(u"org.kde.StatusNotifierWatcher"_s, u"/StatusNotifierWatcher"_s,
            u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.kde.StatusNotifierWatcher"_s << u"RegisteredStatusNotifierItems"_s;
        const auto reply = m_connection.call(get);
        return reply.arguments().isEmpty()
            ? QStringList()
            : reply.arguments().constFirst().value<QDBusVariant>().variant().toStringList();
    }
    QRect popupFrame() const
    {
        const auto window = QString::number(shownWindow(u"Pastiva"_s));
        const auto geometry = run(u"xdotool"_s, {u"getwindowgeometry"_s, window}).out;
        const auto position = QRegularExpression(u"Position: (-?\\d+),(-?\\d+)"_s).match(geometry);
        const auto size = QRegularExpression(u"Geometry: (\\d+)x(\\d+)"_s).match(geometry);
        return {position.captured(1).toInt(), position.captured(2).toInt(), size.captured(1).toInt(),
            size.captured(2).toInt()};
    }

    QDBusConnection m_connection = m_bus.connect();
    QProcess m_panel;
    QProcess m_watcher;
};

TEST_F(PopupUnderPanelTest, AClickInATopPanelOpensThePopupBelowIt)
{
    startPanel();
    startWatcher();
    start();
    QStringList items;
    ASSERT_TRUE(waitFor([&] { return !(items = registeredItems()).isEmpty(); })) << "no tray icon registered";

    // The host passes the click point; the pointer is on the icon in the panel.
    const QPoint click(1100, panelHeight / 2);
    xdotool({u"mousemove"_s, QString::number(click.x()), QString::number(click.y())});
    const auto &item = items.constFirst();
    const auto slash = item.indexOf(u'/');
    auto activate = QDBusMessage::createMethodCall(
        item.left(slash), item.mid(slash), u"org.kde.StatusNotifierItem"_s, u"Activate"_s);
    activate << click.x() << click.y();
    const auto reply = m_connection.call(activate);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();

    ASSERT_TRUE(waitFor([&] { return shownWindow(u"Pastiva"_s) != 0; })) << "the popup did not open";
    const QRect frame = popupFrame();
    EXPECT_GE(frame.top(), panelHeight) << "over the panel at " << frame.y();
    EXPECT_LE(frame.right(), 1279) << frame.x() << "+" << frame.width();
    EXPECT_LE(frame.bottom(), 1023) << frame.y() << "+" << frame.height();
}

} // namespace
