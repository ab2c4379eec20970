// The whole program without a desktop: the clipboard manager and its
// delegate on fakes of the desktop, offscreen, with automation on a private
// session bus, asked by the real command line.
#include "app/AppDelegate.h"
#include "app/dbus/AutomationService.h"
#include "app/dbus/BusNames.h"
#include "app/manager/ClipboardManager.h"
#include "core/history/History.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakePlatform.h"
#include "support/DatabaseQuery.h"
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryHome.h"
#include "support/TestData.h"
#include "support/Wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

class HeadlessProgramTest : public testing::Test {
protected:
    // The process's session bus is the private one from here on.
    HeadlessProgramTest() { qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8()); }
    ~HeadlessProgramTest() override { quit(); }

    // As the program's start does once Qt runs, on the fakes.
    void start()
    {
        auto bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.registerService(BusNames::service()));
        auto service = std::make_unique<AutomationService>();
        bus.registerObject(BusNames::path(), service.get(), QDBusConnection::ExportScriptableSlots);
        QString error;
        m_manager = ClipboardManager::create(
            m_platform.services(), ClipboardManager::Places::standard(), Scheduler::main(), &error);
        ASSERT_TRUE(m_manager) << error.toStdString();
        m_delegate = std::make_unique<AppDelegate>(m_platform.services(), *m_manager, std::move(service));
        m_delegate->applicationWillFinishLaunching();
        m_delegate->applicationDidFinishLaunching();
    }
    void quit()
    {
        if (m_delegate)
            m_delegate->applicationWillTerminate();
        m_delegate.reset();
        m_manager.reset();
        QDBusConnection::sessionBus().unregisterService(BusNames::service());
    }

    // Another program copies `text`; the program's own polling records it.
    void copy(const QByteArray &text)
    {
        const auto before = m_manager->history().all().size();
        m_platform.pasteboard.simulateCopy({test::item({{PasteboardType::string(), text}})});
        ASSERT_TRUE(test::waitFor([&] { return m_manager->history().all().size() > before; }));
    }

    // The command line, while this process's event loop answers it.
    test::ProgramRun pastiva(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(PASTIVA_EXECUTABLE), arguments);
        EXPECT_TRUE(test::waitFor([&] { return process.state() == QProcess::NotRunning; }, 30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }
    qint64 stored(const char *sql) const { return test::queryNumber(Storage::standardUrl(), sql); }

    test::TemporaryHome m_home;
    test::PrivateBus m_bus;
    FakePlatform m_platform;
    std::unique_ptr<ClipboardManager> m_manager;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(HeadlessProgramTest, ACopyIsRecordedListedAndSelectedBackOntoTheClipboard)
{
    start();
    copy("first copy");
    copy("second copy");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM HistoryItem"), 2);

    const auto listed = pastiva({u"list"_s});
    EXPECT_EQ(listed.status, 0) << listed.error.toStdString();
    EXPECT_EQ(listed.out, u"1\tCtrl+1\tsecond copy\n2\tCtrl+2\tfirst copy\n"_s);

    const auto selected = pastiva({u"select"_s, u"2"_s});
    EXPECT_EQ(selected.status, 0) << selected.error.toStdString();
    const auto &contents = m_platform.pasteboard.contents();
    ASSERT_FALSE(contents.isEmpty());
    const auto text = std::find_if(contents.first().entries.begin(), contents.first().entries.end(),
        [](const PasteboardEntry &entry) { return entry.type == PasteboardType::string(); });
    ASSERT_NE(text, contents.first().entries.end());
    EXPECT_EQ(text->data, QByteArray("first copy"));
}

// Quitting saves what is still pending (here a pin made just before), and
// clears the unpinned items first when the settings ask for that: in the
// termination steps themselves, which are all that runs when Qt ends the
// process at logout.
TEST_F(HeadlessProgramTest, QuittingSavesTheHistoryAndClearsItWhenAsked)
{
    for (const bool clearOnQuit : {false, true}) {
        SCOPED_TRACE(clearOnQuit ? "clearOnQuit" : "kept");
        const test::TemporaryHome home;
        start();
        (void)m_manager->defaults().setValue(Keys::clearOnQuit, clearOnQuit);
        copy("kept");
        copy("pinned");
        m_manager->history().togglePin(m_manager->history().unpinnedItems().first());
        m_delegate->applicationWillTerminate();
        EXPECT_EQ(stored("SELECT COUNT(*) FROM HistoryItem WHERE pin IS NOT NULL"), 1);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM HistoryItem"), clearOnQuit ? 1 : 2);
        quit();
    }
}

} // namespace
