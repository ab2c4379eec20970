// Drawing the application icons of a popup of 2,000 rows from 20 applications:
// the first draw (every application looked up in desktop entries and an icon
// theme in a temporary data directory) and a redraw from the cache; and the
// first draw of one row whose application names an SVG of `shapes` shapes
// (300,000: 12 MB, far over the limit of what is drawn; 6,000: 252 KB,
// just under it).
#include "core/models/HistoryItem.h"
#include "core/presentation/ApplicationImageCache.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/icontheme/ThemedApplications.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pastiva;

// The benchmarks share one Desktop, a temporary data directory with desktop entries, an icon theme
// and a list of history items. desktop() builds it on its first call, and drawRows asks a cache
// for the icon of each item in it. Whether a benchmark makes its ThemedApplications and
// ApplicationImageCache inside or outside the timed loop decides if it measures lookups or cached
// images.
constexpr int applicationCount = 20;
constexpr int rowCount = 2000;

QString applicationId(int i)
{
    return QStringLiteral("org.example.App%1").arg(i);
}

// Makes the parent directories first, since QFile does not create them: for "/a/b/c.desktop" the
// section from 0 to -2 is "/a/b".
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

struct Desktop {
    QTemporaryDir directory;
    std::vector<HistoryItemPtr> items;

    Desktop()
    {
        const QString data = directory.path();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // Names a directory that nothing here creates, so that the system's own desktop entries
        // stay out of the measurement.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data + QStringLiteral("/none")));
        // The index has to list 48x48/apps, because a theme lookup goes by the directories named
        // there.
        writeFile(data + QStringLiteral("/icons/hicolor/index.theme"),
            "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Threshold\n");
        for (int i = 0; i < applicationCount; ++i) {
            QImage icon(48, 48, QImage::Format_ARGB32);
            // Hues are 18 degrees apart, from 0 up to 342 for the last application, which stays
            // below the 360 that fromHsv does not accept.
            icon.fill(QColor::fromHsv(i * 360 / applicationCount, 200, 200));
            icon.save(data + QStringLiteral("/icons/hicolor/48x48/apps/app%1.png").arg(i));
            writeFile(data + QStringLiteral("/applications/%1.desktop").arg(applicationId(i)),
                QStringLiteral("[Desktop Entry]\nType=Application\nName=App %1\nIcon=app%1\n").arg(i).toUtf8());
        }
        QIcon::setThemeSearchPaths({data + QStringLiteral("/icons")});
        QIcon::setThemeName(QStringLiteral("hicolor"));
        for (int i = 0; i < rowCount; ++i) {
            auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), "text")});
            // Applications take turns, so rows 0, 20, 40 and so on share one, and each has 100
            // rows.
            item->setApplication(applicationId(i % applicationCount));
            items.push_back(std::move(item));
        }
    }
};

Desktop &desktop()
{
    static Desktop instance;
    return instance;
}

void drawRows(ApplicationImageCache &cache)
{
    for (const auto &item : desktop().items)
        benchmark::DoNotOptimize(cache.getImage(*item).image(QSize(15, 15), 2));
}

void firstDraw(benchmark::State &state)
{
    for (auto _ : state) {
        icontheme::ThemedApplications applications;
        ApplicationImageCache cache(applications, Scheduler::main());
        drawRows(cache);
    }
}
BENCHMARK(firstDraw)->Unit(benchmark::kMillisecond);

void redraw(benchmark::State &state)
{
    // Declared before the cache that is given it, so that it is destroyed after the cache.
    icontheme::ThemedApplications applications;
    ApplicationImageCache cache(applications, Scheduler::main());
    // Fills the cache before the timed loop starts, leaving only redraws to be measured.
    drawRows(cache);
    for (auto _ : state)
        drawRows(cache);
}
BENCHMARK(redraw)->Unit(benchmark::kMicrosecond);

void heavyIcon(benchmark::State &state)
{
    const int shapes = int(state.range(0));
    const QString path = desktop().directory.path() + QStringLiteral("/heavy-%1.svg").arg(shapes);
    const QString id = QStringLiteral("org.example.Heavy%1").arg(shapes);
    // One rect is 42 bytes, so 6,000 of them make 252,000 bytes, plus the short svg element around
    // them.
    writeFile(path,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)"
            + QByteArray(R"(<rect width="46" height="46" fill="#c33"/>)").repeated(shapes) + "</svg>");
    // Icon is an absolute path here, which a desktop entry may hold in place of a theme icon's
    // name. The id contains the shape count, so the two runs do not overwrite each other's files.
    writeFile(desktop().directory.path() + QStringLiteral("/applications/%1.desktop").arg(id),
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Heavy\nIcon=%1\n").arg(path).toUtf8());
    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), "text")});
    item->setApplication(id);
    for (auto _ : state) {
        icontheme::ThemedApplications applications;
        ApplicationImageCache cache(applications, Scheduler::main());
        benchmark::DoNotOptimize(cache.getImage(*item).image(QSize(15, 15), 2));
    }
}
BENCHMARK(heavyIcon)->Arg(300'000)->Arg(6'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
