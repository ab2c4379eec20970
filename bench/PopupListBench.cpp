// The popup's list with a full history (999 items of text and 50 images, and a
// long one of 10,000 that a larger size from the command line allows): one
// keystroke's search and repaint in each search mode, and a scroll through
// the whole list, which paints only the rows in view and decodes no image.
#include "app/manager/ClipboardManager.h"
#include "core/popup/AppState.h"
#include "core/popup/ModifierFlags.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakePlatform.h"
#include "ui/popup/list/HistoryListView.h"
#include "ui/popup/list/ListItemDelegate.h"
#include "ui/popup/list/RowListView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

namespace {

using namespace pastiva;

// Runs what is due when told: the search's 0.2 s wait costs nothing here.
class ManualScheduler final : public Scheduler {
public:
    // The delay is dropped and the block only stored. Tokens count up from 1, so 0 is not handed
    // out and the map's key order is the order of scheduling.
    Token schedule(std::chrono::milliseconds, std::function<void()> block) override
    {
        m_blocks.emplace(++m_next, std::move(block));
        return m_next;
    }
    // Erasing a token that has already run or been cancelled does nothing.
    void cancel(Token token) override { m_blocks.erase(token); }
    void runAll()
    {
        while (!m_blocks.empty()) {
            // The block is moved out and its entry erased before it runs, because it may schedule
            // or cancel others and so change the map. Blocks added meanwhile run in the same call;
            // one that kept scheduling itself would keep this loop from ending.
            auto block = std::move(m_blocks.begin()->second);
            m_blocks.erase(m_blocks.begin());
            block();
        }
    }

private:
    std::map<Token, std::function<void()>> m_blocks;
    Token m_next = 0;
};

// Some words hold accented or Japanese characters, so the texts are UTF-8 with more bytes than
// characters.
const char *const words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "config", "server", "password", "https://",
    "example.org", "commit", "merge", "branch", "function", "return", "const", "value", "meeting", "tomorrow",
    "address", "invoice", "total", "error:", "warning", "build", "release", "notes", "échange", "naïve", "日本語"};

QByteArray realisticText(QRandomGenerator &random)
{
    QByteArray text;
    // Gives 3 to 42 words. About one separator in twelve is a line break, so many of the texts
    // span several lines.
    const int count = 3 + int(random.bounded(40));
    for (int i = 0; i < count; ++i) {
        text += words[random.bounded(int(std::size(words)))];
        text += random.bounded(12) == 0 ? "\n" : " ";
    }
    return text;
}

QByteArray pngOf(int i)
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    // The hue wraps at 360: picture 70 gets 490 % 360 = 130.
    painter.fillRect(image.rect(), QColor::fromHsv(i * 7 % 360, 200, 200));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The program's clipboard manager over fakes, on a store filled beforehand,
// under the popup's list.
struct Fixture {
    QTemporaryDir directory;
    FakePlatform platform;
    ManualScheduler scheduler;
    std::unique_ptr<ClipboardManager> manager;
    AppState *appState = nullptr;
    ModifierFlags modifierFlags;
    std::unique_ptr<HistoryListView> view;

    explicit Fixture(int items)
    {
        const auto settings = directory.path() + QStringLiteral("/config");
        const auto url = Storage::urlIn(directory.path());
        QString error;
        {
            auto filling = Storage::open(url, nullptr, &error);
            QRandomGenerator random(42);
            for (int i = 0; i < items; ++i) {
                const bool image = i % 20 == 10 && i < 1000;
                auto item = image
                    ? HistoryItem::create({HistoryItemContent(PasteboardType::png(), pngOf(i))})
                    : HistoryItem::create({HistoryItemContent(PasteboardType::string(), realisticText(random))});
                if (!image)
                    item->setTitle(item->previewableText().simplified().left(1000));
                filling->mainContext().insert(item);
            }
            filling->mainContext().save();
        }
        manager = ClipboardManager::create(platform.services(false),
            {.settings = settings, .database = Storage::File(url), .documents = directory.path()}, scheduler, &error);
        (void)manager->defaults().setValue(Keys::size, items);
        (void)manager->defaults().setValue(Keys::showApplicationIcons, true);
        appState = &manager->appState();
        manager->loadHistory();
        waitForThumbnails();
        view = std::make_unique<HistoryListView>(*appState, modifierFlags);
        view->resize(450, 800);
        view->show();
        settle();
    }
    // Images are measured off the main thread: measure once they all are.
    void waitForThumbnails() { manager->presentation().shownImages().waitForDone(); }

    void settle()
    {
        // Due blocks can post events, and handling events can schedule new blocks, hence a second
        // run after the event loop has had its turn.
        scheduler.runAll();
        QCoreApplication::processEvents();
        scheduler.runAll();
    }
};

Fixture &fixture(int items)
{
    // One at a time, the last kept to the end: its widgets must not outlive
    // the application.
    static Fixture *shared = nullptr;
    // The number of items identifies the fixture, so a request for the same size reuses it. For
    // another size the old one is deleted first, and two histories are not in memory together.
    if (!shared || shared->appState->history().all().size() != items) {
        delete shared;
        shared = new Fixture(items);
    }
    return *shared;
}

void keystroke(benchmark::State &state, SearchMode mode)
{
    auto &f = fixture(int(state.range(0)));
    (void)f.manager->defaults().setValue(Keys::searchMode, mode);
    const QString typed[] = {QStringLiteral("l"), QStringLiteral("lo"), QStringLiteral("lor"), QStringLiteral("lore"),
        QStringLiteral("lorem"), QStringLiteral("lore"), QStringLiteral("lor"), QStringLiteral("lo")};
    int i = 0;
    // Where the time goes: the search with the model's updates, the list's
    // refresh on them, the painting.
    qint64 searching = 0, refreshing = 0, painting = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        f.appState->history().setSearchQuery(typed[i++ % std::size(typed)]);
        f.scheduler.runAll();
        searching += clock.nsecsElapsed();
        clock.start();
        f.settle();
        refreshing += clock.nsecsElapsed();
        clock.start();
        f.view->repaint();
        painting += clock.nsecsElapsed();
    }
    const double iterations = double(state.iterations()) * 1e6;
    state.counters["searchMs"] = double(searching) / iterations;
    state.counters["refreshMs"] = double(refreshing) / iterations;
    state.counters["paintMs"] = double(painting) / iterations;
    f.appState->history().setSearchQuery(QString());
    f.settle();
}
// By size first, so that each history is filled once.
void keystrokes(int items)
{
    for (const auto &[name, mode] : {std::pair{"exact", SearchMode::exact}, std::pair{"fuzzy", SearchMode::fuzzy},
             std::pair{"regexp", SearchMode::regexp}, std::pair{"mixed", SearchMode::mixed}})
        benchmark::RegisterBenchmark((std::string("keystroke/") + name).c_str(), keystroke, mode)
            ->Arg(items)
            ->Unit(benchmark::kMillisecond);
}
[[maybe_unused]] const bool registered = (keystrokes(999), keystrokes(10'000), true);

// From the top to the bottom a page at a time, painting each page.
void scrollWholeList(benchmark::State &state)
{
    auto &f = fixture(999);
    auto &rows = f.view->unpinnedRows();
    auto *bar = rows.verticalScrollBar();
    QList<qint64> thumbnails;
    // The cache key identifies an image's contents, so a thumbnail made anew during the scroll
    // will show a different key at the end.
    for (const auto &decorator : f.appState->history().items())
        thumbnails << decorator->thumbnailImage().cacheKey();
    qint64 frames = 0, painted = 0, mostInAFrame = 0, mostVisible = 0;
    for (auto _ : state) {
        // The scroll bar clamps the value, so the last page is painted too: with a maximum of 1000
        // and a height of 300 the frames stand at 0, 300, 600, 900 and 1000. A list that fits the
        // viewport gives one frame.
        for (int value = 0;; value += rows.viewport()->height()) {
            bar->setValue(value);
            // The delegate's counter is a running total, so the difference across the repaint is
            // the number of rows this frame painted.
            const auto before = ListItemDelegate::paintedRows();
            rows.viewport()->repaint();
            const auto now = ListItemDelegate::paintedRows() - before;
            painted += now;
            mostInAFrame = std::max(mostInAFrame, now);
            // Rows that reach into the viewport, partly or whole.
            const int first = rows.indexAt(QPoint(1, 0)).row();
            // The lowest pixel row of the viewport is its height minus 1. If the list ends above
            // it, indexAt() finds nothing and the row is -1, which the next lines replace with the
            // last row.
            int last = rows.indexAt(QPoint(1, rows.viewport()->height() - 1)).row();
            if (last < 0)
                last = rows.model()->rowCount() - 1;
            // Both ends count: rows 3 to 20 are 18 visible rows, the figure to compare with the
            // most rows painted in a frame.
            mostVisible = std::max<qint64>(mostVisible, last - first + 1);
            ++frames;
            if (value >= bar->maximum())
                break;
        }
    }
    // Compares by position with the keys taken before the scroll, which relies on the items
    // keeping their order and number meanwhile.
    qint64 changed = 0;
    const auto &items = f.appState->history().items();
    for (int i = 0; i < items.size(); ++i)
        changed += items[i]->thumbnailImage().cacheKey() != thumbnails[i];
    state.counters["framesPerScroll"] = double(frames) / double(state.iterations());
    // An average over all frames, the shorter last step included; the two maximums below show the
    // worst single frame instead.
    state.counters["rowsPaintedPerFrame"] = double(painted) / double(frames);
    state.counters["mostRowsPaintedInAFrame"] = double(mostInAFrame);
    state.counters["mostRowsVisible"] = double(mostVisible);
    state.counters["thumbnailsMadeDuringScroll"] = double(changed);
}
BENCHMARK(scrollWholeList)->Unit(benchmark::kMillisecond);

} // namespace
