/*
 * Runs the image cache against real desktop entries, icon files and file watches in a temporary
 * home; only the clock is fake. A test writes theme icons and entries, draws an item once to start
 * the work, lets the thread pool and the event loop deliver the icon, then draws again and
 * compares. The fixture works by changing state of the whole process, the environment and Qt's
 * icon theme, before anything is looked up.
 */
#include "core/models/HistoryItem.h"
#include "core/presentation/ApplicationImageCache.h"
#include "platform/DrawnApplicationIcon.h"
#include "platform/PasteboardType.h"
#include "platform/icontheme/ThemedApplications.h"
#include "support/FakeScheduler.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSaveFile>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Desktop entries in a temporary XDG_DATA_HOME, with a small "hicolor"
// theme of 48-pixel application icons beside them, and nothing of the
// machine's own on the search paths.
class DesktopApplicationIconsTest : public testing::Test {
protected:
    // The old value is read in the initialiser list, before the body overwrites it. The members,
    // the cache included, are already built when the body runs, so the paths and the theme set
    // here count only for what is looked up afterwards.
    DesktopApplicationIconsTest()
        : m_savedDataDirs(qgetenv("XDG_DATA_DIRS"))
    {
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_home.path() + "/system"_L1));
        // Qt takes the directories of a theme from this index, so a theme icon has to lie in
        // 48x48/apps to be found.
        writeFile(themeDirectory() + "/index.theme"_L1,
            "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
            "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n");
        QIcon::setThemeSearchPaths({m_home.dataHome() + "/icons"_L1});
        QIcon::setThemeName(u"hicolor"_s);
    }
    // The environment belongs to the process, so tests that run later would otherwise see this
    // fixture's directory.
    ~DesktopApplicationIconsTest() override { qputenv("XDG_DATA_DIRS", m_savedDataDirs); }

    QString themeDirectory() const { return m_home.dataHome() + "/icons/hicolor"_L1; }
    QString entryPath(const QString &id) const { return m_home.dataHome() + "/applications/"_L1 + id + ".desktop"_L1; }

    // Truncates and rewrites the same file, which a watch sees as a change and not as a
    // replacement. If the file does not open, the assertion leaves only this helper and the
    // calling test goes on, marked as failed.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Checks with EXPECT because ASSERT returns without a value and so compiles only in void
    // functions. The suffix of the path selects the image format.
    static QString writeImage(const QString &path, Qt::GlobalColor colour)
    {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    void writeThemeIcon(const QString &name, Qt::GlobalColor colour)
    {
        writeImage(themeDirectory() + "/48x48/apps/"_L1 + name + ".png"_L1, colour);
    }
    // A null icon leaves the Icon line out altogether, whereas an empty one that is not null would
    // write the key without a value.
    static QByteArray entry(const QString &name, const QString &icon)
    {
        QString text = "[Desktop Entry]\nType=Application\nExec=true\nName="_L1 + name + u'\n';
        if (!icon.isNull())
            text += "Icon="_L1 + icon + u'\n';
        return text.toUtf8();
    }
    void writeEntry(const QString &id, const QString &icon, const QString &name = u"Editor"_s)
    {
        writeFile(entryPath(id), entry(name, icon));
    }

    static HistoryItemPtr itemFrom(const QString &application)
    {
        auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), "text")});
        item->setApplication(application);
        return item;
    }
    // What a row shows once the icon drawn for its first paint has arrived.
    QImage imageOf(const HistoryItem &item)
    {
        auto &image = m_cache.getImage(item);
        // This call only starts the drawing. The order after it matters: the pool has to finish
        // before events are processed, because the result reaches the main thread as an event, and
        // only then can the second call return it.
        image.image(QSize(16, 16), 1);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        return image.image(QSize(16, 16), 1);
    }
    QColor colourOf(const HistoryItem &item) { return imageOf(item).pixelColor(8, 8); }
    bool waitForColour(const HistoryItem &item, const QColor &colour)
    {
        // The watch reports at a moment the test cannot set, so this draws again and again for up
        // to five seconds, running the event loop in between, and returns false if the colour
        // never comes.
        return QTest::qWaitFor([&] { return colourOf(item) == colour; }, 5000);
    }

    test::TemporaryHome m_home;
    QByteArray m_savedDataDirs;
    icontheme::ThemedApplications m_applications;
    test::FakeScheduler m_scheduler;
    ApplicationImageCache m_cache{m_applications, m_scheduler};
};

TEST_F(DesktopApplicationIconsTest, IconsComeFromTheThemeFilesAndPixmaps)
{
    writeThemeIcon(u"red-editor"_s, Qt::red);
    writeThemeIcon(u"green-editor"_s, Qt::green);
    const QString absolute = writeImage(m_home.path() + "/opt/blue.png"_L1, Qt::blue);
    // Outside the theme, so the plain name has to be found in the pixmaps directory.
    writeImage(m_home.dataHome() + "/pixmaps/yellow-editor.png"_L1, Qt::yellow);
    // Icons too large to draw on the main thread: an SVG of 8,000 shapes,
    // and a theme's PNG with 300 KB after its end.
    const QString heavySvg = m_home.path() + "/opt/heavy.svg"_L1;
    writeFile(heavySvg,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)"
            + QByteArray(R"(<rect width="48" height="48" fill="red"/>)").repeated(8'000) + "</svg>");
    writeThemeIcon(u"heavy-editor"_s, Qt::red);
    // Bytes after the end of a PNG do not stop it from decoding. It stays a good red icon like
    // red-editor, so the fallback expected for it can only come from the size of the file.
    QFile padded(themeDirectory() + "/48x48/apps/heavy-editor.png"_L1);
    ASSERT_TRUE(padded.open(QIODevice::Append));
    padded.write(QByteArray(300'000, 'x'));
    padded.close();
    const QImage fallback = m_cache.fallback().image(QSize(16, 16), 1);

    const struct {
        QString icon;
        std::optional<QColor> colour; // none: the fallback
    } cases[] = {
        {u"red-editor"_s, QColor(Qt::red)},
        {u"green-editor.png"_s, QColor(Qt::green)},
        {absolute, QColor(Qt::blue)},
        {u"yellow-editor"_s, QColor(Qt::yellow)},
        {u"missing-editor"_s, std::nullopt},
        {m_home.path() + "/opt/missing.png"_L1, std::nullopt},
        {QString(), std::nullopt},
        {heavySvg, std::nullopt},
        {u"heavy-editor"_s, std::nullopt},
    };
    int number = 0;
    for (const auto &c : cases) {
        // Each case has its own identifier, Editor1 to Editor9, because the cache keeps one image
        // per application and would answer a repeated identifier from the earlier case.
        const QString id = u"org.example.Editor%1"_s.arg(++number);
        writeEntry(id, c.icon);
        const auto item = itemFrom(id);
        if (c.colour)
            EXPECT_EQ(colourOf(*item), *c.colour) << c.icon.toStdString();
        else
            EXPECT_EQ(imageOf(*item), fallback) << c.icon.toStdString();
    }
    const auto missing = itemFrom(u"org.example.NotInstalled"_s);
    EXPECT_EQ(imageOf(*missing), fallback);
}

TEST_F(DesktopApplicationIconsTest, FallbackIsTheThemesGenericIconElseADrawnOne)
{
    // The theme holds no generic icon at this point, so this must be the drawn one.
    const QImage drawn = m_cache.fallback().image(QSize(32, 32), 1);
    EXPECT_EQ(drawn, DrawnApplicationIcon::icon().pixmap(QSize(32, 32), 1).toImage());
    // Counts pixels that are not fully transparent. Of the 1,024 pixels, 51 to 511 may be painted.
    int painted = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            painted += drawn.pixelColor(x, y).alpha() > 0;
    }
    EXPECT_GT(painted, 50) << "the drawn icon shows something";
    EXPECT_LT(painted, 32 * 32 / 2) << "and is an outline, not a block";

    writeThemeIcon(icontheme::ThemedApplications::genericIconName(), Qt::cyan);
    // Setting the same paths again makes QIcon forget what it has read of the theme, so the icon
    // just written can be found.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths()); // as at a start with that theme
    icontheme::ThemedApplications themed;
    // The fixture's cache has already given out the drawn fallback, so the themed one is asked of
    // a new pair.
    ApplicationImageCache cache(themed, m_scheduler);
    EXPECT_EQ(cache.fallback().image(QSize(16, 16), 1).pixelColor(8, 8), QColor(Qt::cyan));
    // An entry that names a missing icon must end at the same generic icon as an item without one.
    writeEntry(u"org.example.Editor"_s, u"missing-editor"_s);
    EXPECT_EQ(
        cache.getImage(*itemFrom(u"org.example.Editor"_s)).image(QSize(16, 16), 1).pixelColor(8, 8), QColor(Qt::cyan));
}

TEST_F(DesktopApplicationIconsTest, RewrittenEntryChangesTheIconOnceTheWatchFires)
{
    writeThemeIcon(u"red-editor"_s, Qt::red);
    writeThemeIcon(u"blue-editor"_s, Qt::blue);
    writeThemeIcon(u"green-editor"_s, Qt::green);
    const QString id = u"org.example.Editor"_s;
    writeEntry(id, u"red-editor"_s);
    const auto item = itemFrom(id);
    // This draw also finds the entry and starts its watch, so it must come before the rewrites.
    ASSERT_EQ(colourOf(*item), QColor(Qt::red));

    testing::internal::CaptureStdout();
    writeEntry(id, u"blue-editor"_s); // in place
    EXPECT_TRUE(waitForColour(*item, Qt::blue));

    // Replaced as package managers do: a new file renamed over the old one.
    QSaveFile replacement(entryPath(id));
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
    replacement.write(entry(u"Editor"_s, u"green-editor"_s));
    ASSERT_TRUE(replacement.commit());
    EXPECT_TRUE(waitForColour(*item, Qt::green));
    writeEntry(id, u"red-editor"_s); // the new file is watched too
    EXPECT_TRUE(waitForColour(*item, Qt::red));

    const QImage fallback = m_cache.fallback().image(QSize(16, 16), 1);
    ASSERT_TRUE(QFile::remove(entryPath(id)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return imageOf(*item) == fallback; }, 5000));
    // Searched and not compared as a whole: a rewrite truncates the file and then fills it, so the
    // number of reported changes is not fixed.
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find(("Modified "_L1 + entryPath(id) + u'\n').toStdString()), std::string::npos) << output;
    EXPECT_NE(output.find(("Deleted "_L1 + entryPath(id) + u'\n').toStdString()), std::string::npos) << output;

    // Reinstalled: seen at the first draw an hour after the last lookup.
    writeEntry(id, u"blue-editor"_s);
    // The file is back, but a deleted entry is not looked up before its time, and the fake clock
    // has not moved since the first draw.
    EXPECT_EQ(imageOf(*item), fallback);
    m_scheduler.advance(1h);
    EXPECT_EQ(colourOf(*item), QColor(Qt::blue));
}

TEST_F(DesktopApplicationIconsTest, ApplicationInstalledLaterIsFoundAfterAnHour)
{
    writeThemeIcon(u"red-editor"_s, Qt::red);
    const auto item = itemFrom(u"org.example.Editor"_s);
    const QImage fallback = m_cache.fallback().image(QSize(16, 16), 1);
    // This draw makes the failing lookup from which the hour counts; the entry is written only
    // afterwards.
    EXPECT_EQ(imageOf(*item), fallback);
    writeEntry(u"org.example.Editor"_s, u"red-editor"_s);
    m_scheduler.advance(59min);
    EXPECT_EQ(imageOf(*item), fallback);
    m_scheduler.advance(1min);
    EXPECT_EQ(colourOf(*item), QColor(Qt::red));
}

TEST_F(DesktopApplicationIconsTest, NamesComeFromTheEntryInTheMessagesLocale)
{
    // The translation is keyed by language alone, so de_DE.UTF-8 has to fall back from the full
    // locale to de.
    writeFile(entryPath(u"org.example.Editor"_s),
        "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\n");
    writeFile(entryPath(u"org.example.Unnamed"_s), "[Desktop Entry]\nType=Application\n");
    const QByteArray savedLocale = qgetenv("LC_ALL");
    const auto nameOf = [&](const QString &id) { return m_cache.applicationName(*itemFrom(id)); };

    EXPECT_EQ(nameOf(u"org.example.Editor"_s), u"Text Editor"_s);
    qputenv("LC_ALL", "de_DE.UTF-8");
    // The same identifier is asked again after the locale changed, so a name kept from the first
    // answer would fail here.
    EXPECT_EQ(nameOf(u"org.example.Editor"_s), u"Texteditor"_s);
    qputenv("LC_ALL", savedLocale);
    // An entry without a Name gives its file name, while an application without an entry gives no
    // name.
    EXPECT_EQ(nameOf(u"org.example.Unnamed"_s), u"org.example.Unnamed"_s);
    EXPECT_EQ(nameOf(u"org.example.Missing"_s), std::nullopt);
}

} // namespace
