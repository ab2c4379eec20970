/*
 * Drives an ApplicationImageCache with a fake set of installed applications and a fake clock, and
 * counts the lookups, icon loads and watches that showing the icons of history items costs. A test
 * installs entries, asks the cache for an item's image, then changes entries, sends change events
 * or advances the clock to see what is shown next. The second fixture adds a cache whose icons are
 * painted by workers that block on a semaphore, so that the test decides when a drawing finishes.
 */
#include "core/presentation/ApplicationImageCache.h"

#include "core/models/HistoryItem.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakeInstalledApplications.h"
#include "support/FakeScheduler.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Change = InstalledApplications::Change;

namespace {

QIcon plainIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Without an application the item carries an empty optional. What marks an item as copied from
// another device is only the extra content of the universal clipboard type, whose bytes are empty.
HistoryItemPtr itemFrom(std::optional<QString> application, bool fromAnotherDevice = false)
{
    HistoryItem::Contents contents{HistoryItemContent(PasteboardType::string(), "text")};
    if (fromAnotherDevice)
        contents.emplace_back(PasteboardType::universalClipboard(), QByteArray());
    auto item = HistoryItem::create(std::move(contents));
    item->setApplication(std::move(application));
    return item;
}

class ApplicationImageCacheTest : public testing::Test {
protected:
    // The test icons are one flat colour, so the centre pixel of a 16 by 16 image is enough to
    // tell which icon was drawn.
    QColor colourOf(const HistoryItem &item) { return m_cache.getImage(item).image(QSize(16, 16), 1).pixelColor(8, 8); }
    QImage fallbackImage() { return m_cache.fallback().image(QSize(16, 16), 1); }

    const QString editor = u"org.example.Editor"_s;
    const QString editorEntry = u"/usr/share/applications/org.example.Editor.desktop"_s;
    FakeInstalledApplications m_applications;
    test::FakeScheduler m_scheduler;
    // Declared after the applications and the scheduler: members are built in order and destroyed
    // in reverse, so both exist for as long as the cache does.
    ApplicationImageCache m_cache{m_applications, m_scheduler};
};

TEST_F(ApplicationImageCacheTest, ItemWithoutApplicationShowsTheFallbackWithoutLookingAnythingUp)
{
    m_applications.setFallbackIcon(plainIcon(Qt::gray));
    // No application and a null application name must behave alike: both give the very fallback
    // object, compared by address, and neither reaches the lookup counter.
    for (const auto &application : {std::optional<QString>(), std::optional(QString())}) {
        auto &image = m_cache.getImage(*itemFrom(application));
        EXPECT_EQ(&image, &m_cache.fallback());
        EXPECT_FALSE(image.bundleIdentifier());
        EXPECT_EQ(image.image(QSize(16, 16), 1).pixelColor(8, 8), QColor(Qt::gray));
    }
    EXPECT_EQ(m_applications.locationLookups(), 0);
}

TEST_F(ApplicationImageCacheTest, TwoThousandItemsOfOneApplicationCostOneLookupAndOneWatch)
{
    m_applications.install(editor, editorEntry, plainIcon(Qt::red));
    m_applications.install(u"other"_s, u"/other.desktop"_s, plainIcon(Qt::blue));
    std::vector<HistoryItemPtr> items;
    for (int i = 0; i < 2000; ++i)
        items.push_back(itemFrom(editor));
    items.push_back(itemFrom(u"other"_s));

    // Items of one application must share one image object, so the loop compares addresses and not
    // pixels.
    const ApplicationImage *first = &m_cache.getImage(*items.front());
    for (const auto &item : items) {
        auto &image = m_cache.getImage(*item);
        if (item->application() == editor) {
            EXPECT_EQ(&image, first);
        }
        // Drawing at a row's size is part of the cost measured: it must add nothing to the counts
        // below, however often it is done.
        image.image(QSize(15, 15), 2);
    }
    // One for each application, whatever the number of items: 2,000 items of the editor and one of
    // the other give 2.
    EXPECT_EQ(m_applications.locationLookups(), 2);
    EXPECT_EQ(m_applications.iconLoads(), 2);
    EXPECT_EQ(m_applications.watchesStarted(), 2);
    EXPECT_EQ(colourOf(*items.front()), QColor(Qt::red));
    EXPECT_EQ(colourOf(*items.back()), QColor(Qt::blue));
}

TEST_F(ApplicationImageCacheTest, MissingApplicationIsLookedUpAgainOnlyAfterAnHour)
{
    const auto item = itemFrom(editor);
    // This draw makes the lookup that fails, and the hour runs from here.
    EXPECT_EQ(colourOf(*item), fallbackImage().pixelColor(8, 8));
    m_applications.install(editor, editorEntry, plainIcon(Qt::red));
    m_scheduler.advance(59min);
    // The application is installed by now, but at 59 minutes ten more draws still give the
    // fallback and leave the count at the 1 of the first draw.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_cache.getImage(*item).image(QSize(16, 16), 1), fallbackImage());
    EXPECT_EQ(m_applications.locationLookups(), 1);

    m_scheduler.advance(1min);
    // 59 + 1 minutes complete the hour, so this draw looks again, finds the entry and starts the
    // watch counted below.
    EXPECT_EQ(colourOf(*item), QColor(Qt::red));
    EXPECT_EQ(m_applications.locationLookups(), 2);
    EXPECT_EQ(m_applications.activeWatches(), 1);
}

TEST_F(ApplicationImageCacheTest, WrittenEntryReplacesTheIconAndDeletedOneShowsTheFallback)
{
    m_applications.install(editor, editorEntry, plainIcon(Qt::red));
    const auto item = itemFrom(editor);
    EXPECT_EQ(colourOf(*item), QColor(Qt::red));

    // Changes are reported on standard output, so the capture has to begin before the first event;
    // it covers both events and is read after the second.
    testing::internal::CaptureStdout();
    m_applications.setIcon(editorEntry, plainIcon(Qt::blue));
    // The icon follows from the event and not from a new lookup: the count is still 1 further
    // down.
    m_applications.send(editorEntry, Change::modified);
    EXPECT_EQ(colourOf(*item), QColor(Qt::blue));
    EXPECT_EQ(m_applications.activeWatches(), 1);

    // Deleted half an hour after the lookup: the next lookup is due half an
    // hour after the deletion, not an hour.
    m_scheduler.advance(30min);
    m_applications.uninstall(editor);
    m_applications.send(editorEntry, Change::deleted);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        ("Modified "_L1 + editorEntry + "\nDeleted "_L1 + editorEntry + u'\n').toStdString());
    EXPECT_EQ(m_applications.activeWatches(), 0);
    EXPECT_EQ(m_cache.getImage(*item).image(QSize(16, 16), 1), fallbackImage());
    // Neither the deletion nor the draw after it costs a lookup; this is still the one from the
    // first draw.
    EXPECT_EQ(m_applications.locationLookups(), 1);

    m_applications.install(editor, editorEntry, plainIcon(Qt::green));
    m_scheduler.advance(30min);
    EXPECT_EQ(colourOf(*item), QColor(Qt::green));
    EXPECT_EQ(m_applications.locationLookups(), 2);
    EXPECT_EQ(m_applications.activeWatches(), 1);
}

TEST_F(ApplicationImageCacheTest, CopyFromAnotherDeviceShowsTheCloudDriveApplication)
{
    m_applications.install(editor, editorEntry, plainIcon(Qt::red), u"Editor"_s);
    m_applications.install(ApplicationImageCache::universalClipboardIdentifier(), u"/cloud.desktop"_s,
        plainIcon(Qt::cyan), u"Cloud Drive"_s);
    // The origin outranks the recorded application: the item names the editor, which is installed
    // with a red icon, yet the cyan one is expected.
    const auto item = itemFrom(editor, true);
    EXPECT_EQ(m_cache.getImage(*item).bundleIdentifier(), ApplicationImageCache::universalClipboardIdentifier());
    EXPECT_EQ(colourOf(*item), QColor(Qt::cyan));
}

TEST_F(ApplicationImageCacheTest, NamesTheApplicationOfAnItem)
{
    m_applications.install(editor, editorEntry, plainIcon(Qt::red), u"Text Editor"_s);
    // Installed without a name. Its identifier differs from its file name, so the name expected
    // below can only come from the file, less the directory and the .desktop suffix.
    m_applications.install(u"unnamed"_s, u"/usr/share/applications/org.example.Unnamed.desktop"_s, QIcon());
    // An item from another device is called iCloud whether or not it names an application, and
    // that needs no entry. An application that is not installed has no name at all; its identifier
    // is not used instead.
    const struct {
        std::optional<QString> application;
        bool fromAnotherDevice;
        std::optional<QString> name;
    } cases[] = {
        {editor, false, u"Text Editor"_s},
        {u"unnamed"_s, false, u"org.example.Unnamed"_s},
        {editor, true, u"iCloud"_s},
        {std::nullopt, true, u"iCloud"_s},
        {u"org.example.Missing"_s, false, std::nullopt},
        {std::nullopt, false, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(m_cache.applicationName(*itemFrom(c.application, c.fromAnotherDevice)), c.name)
            << c.application.value_or(u"(none)"_s).toStdString() << (c.fromAnotherDevice ? " from another device" : "");
    }
}

TEST_F(ApplicationImageCacheTest, EntryThatCannotBeWatchedStillShowsItsIcon)
{
    m_applications.install(editor, editorEntry, plainIcon(Qt::red));
    m_applications.setWatchError(InstalledApplications::WatchError{28, u"No space left on device"_s});
    const auto item = itemFrom(editor);

    testing::internal::CaptureStdout();
    EXPECT_EQ(colourOf(*item), QColor(Qt::red));
    EXPECT_EQ(colourOf(*item), QColor(Qt::red));
    // Two draws but one report: a watch that failed is not tried again at each draw, and the icon
    // is shown regardless.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error code: 28\nError message: No space left on device\n");
    EXPECT_EQ(m_applications.locationLookups(), 1);
}

TEST_F(ApplicationImageCacheTest, EntryWithoutIconShowsTheFallbackUntilItChanges)
{
    m_applications.install(editor, editorEntry, QIcon());
    const auto item = itemFrom(editor);
    EXPECT_EQ(m_cache.getImage(*item).image(QSize(16, 16), 1), fallbackImage());
    testing::internal::CaptureStdout();
    m_applications.setIcon(editorEntry, plainIcon(Qt::red));
    m_applications.send(editorEntry, Change::modified);
    // The text is dropped here, but the call is needed: it ends the capture and gives standard
    // output back.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(colourOf(*item), QColor(Qt::red));
    // The entry itself was found at the first draw and only its icon was null, so the event is
    // enough and there is no hour to wait for.
    EXPECT_EQ(m_applications.locationLookups(), 1);
}

TEST_F(ApplicationImageCacheTest, ImagesHaveTheRowsSizeInDevicePixels)
{
    m_applications.install(editor, editorEntry, plainIcon(Qt::red));
    auto &image = m_cache.getImage(*itemFrom(editor));
    // 11 at ratio 1.5 is 16.5 device pixels and becomes 17, so the logical size is 17 / 1.5, about
    // 11.33, and not 11. 64 is more than the 32 pixels of the source icon, and the image must
    // still have the full size.
    for (const auto &[size, ratio, pixels] :
        {std::tuple{QSize(15, 15), 1.0, QSize(15, 15)}, {QSize(15, 15), 2.0, QSize(30, 30)},
            {QSize(11, 11), 1.5, QSize(17, 17)}, {QSize(64, 64), 1.0, QSize(64, 64)}}) {
        const QImage drawn = image.image(size, ratio);
        EXPECT_EQ(drawn.size(), pixels);
        EXPECT_EQ(drawn.devicePixelRatio(), ratio);
        EXPECT_EQ(drawn.deviceIndependentSize(), QSizeF(pixels) / ratio);
    }
    // Two separately drawn images would have different cache keys even with equal pixels, so equal
    // keys prove that the first one was kept.
    EXPECT_EQ(image.image(QSize(15, 15), 2).cacheKey(), image.image(QSize(15, 15), 2).cacheKey())
        << "a redraw reuses the drawn image";
    for (const auto &ratio : {1.0, 2.0}) {
        const QImage fallback = m_cache.fallback().image(QSize(15, 15), ratio);
        EXPECT_EQ(fallback.size(), QSize(15, 15) * ratio);
        EXPECT_FALSE(fallback.isNull());
    }
}

// Icons with an image file are drawn by workers, through this seam.
class DrawnIconsTest : public ApplicationImageCacheTest {
protected:
    // The colours tell the sources apart: gray is the generic icon, blue the icon held by the
    // entry, red what a worker paints from iconPath. Blue is expected nowhere in these tests,
    // since an entry with an image file goes through render().
    DrawnIconsTest()
    {
        m_applications.setFallbackIcon(plainIcon(Qt::gray));
        m_applications.install(editor, editorEntry, plainIcon(Qt::blue));
        m_applications.setIconFile(editorEntry, iconPath);
    }
    ~DrawnIconsTest() override
    {
        // No worker may outlive the fixture it draws with.
        m_release.release(100);
        QThreadPool::globalInstance()->waitForDone();
    }

    // Takes the place of the real drawing and runs on a pool thread. It blocks until the test
    // releases a permit, then paints red for iconPath and green for another file, and signals
    // m_finished.
    QImage render(const QString &path, const QSize &pixels)
    {
        // Counted before blocking, so a render that was started but not yet released shows up too.
        ++m_renders;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++m_rendersOnMainThread;
        m_release.acquire();
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(path == iconPath ? Qt::red : Qt::green);
        m_finished.release();
        return image;
    }
    QColor shown(ApplicationImage &image) { return image.image(QSize(16, 16), 1).pixelColor(8, 8); }

    const QString iconPath = u"/usr/share/icons/hicolor/scalable/apps/org.example.Editor.svg"_s;
    static constexpr auto limit = 500ms;
    // Atomic because the workers write the counters while the test's thread reads them.
    std::atomic<int> m_renders = 0;
    std::atomic<int> m_rendersOnMainThread = 0;
    QSemaphore m_release;
    QSemaphore m_finished;
    IconRendering m_rendering{limit, [this](const QString &path, const QSize &pixels) { return render(path, pixels); }};
    // A second cache over the same applications and clock as m_cache; only this one draws through
    // render(). It comes after m_rendering, which it is built from.
    ApplicationImageCache m_drawn{m_applications, m_scheduler, m_rendering};
};

TEST_F(DrawnIconsTest, GenericIconAtOnceAndTheFilesOnceItArrives)
{
    auto &image = m_drawn.getImage(*itemFrom(editor));
    int arrivals = 0;
    QObject::connect(&image, &ApplicationImage::imageArrived, [&] { ++arrivals; });

    // No permit has been released yet, so the worker cannot have finished and the generic icon is
    // the only possible answer.
    EXPECT_EQ(shown(image), QColor(Qt::gray));
    EXPECT_EQ(shown(image), QColor(Qt::gray)) << "a repaint while it is drawn waits for the same worker";
    // A single permit is enough because both paints above wait for one render.
    m_release.release();
    ASSERT_TRUE(test::waitFor([&] { return arrivals == 1; }));
    EXPECT_EQ(shown(image), QColor(Qt::red));
    EXPECT_EQ(m_renders, 1);
    EXPECT_EQ(m_rendersOnMainThread, 0);
}

TEST_F(DrawnIconsTest, IconPastTheLimitStaysGenericAndItsWorkerIsNotWaitedFor)
{
    auto &image = m_drawn.getImage(*itemFrom(editor));
    int arrivals = 0;
    QObject::connect(&image, &ApplicationImage::imageArrived, [&] { ++arrivals; });

    EXPECT_EQ(shown(image), QColor(Qt::gray));
    // The fake clock passes the limit at once, while the worker is still blocked in render().
    m_scheduler.advance(limit);
    // The late worker finishes; what it drew is dropped.
    m_release.release();
    // Waits until the worker has painted, so that the events processed next include whatever it
    // might still deliver; otherwise the checks for no arrival could pass merely by being early.
    m_finished.acquire();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(image), QColor(Qt::gray));
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(m_renders, 1) << "a file past the limit is not drawn again at every repaint";

    // A new file in the entry is drawn afresh.
    const QString other = u"/opt/editor/icon.png"_s;
    // Any path but iconPath is painted green, so green below proves that the new file was drawn
    // and the late red image was not reused.
    m_applications.setIconFile(editorEntry, other);
    m_applications.send(editorEntry, Change::modified);
    EXPECT_EQ(shown(image), QColor(Qt::gray));
    m_release.release();
    ASSERT_TRUE(test::waitFor([&] { return arrivals == 1; }));
    EXPECT_EQ(shown(image), QColor(Qt::green));
    EXPECT_EQ(m_rendersOnMainThread, 0);
}

} // namespace
