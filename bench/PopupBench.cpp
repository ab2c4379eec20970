// The popup from the hotkey to its first painted frame, over a long history
// of realistic text and images, and what the open popup costs in memory.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "app/PanelOnFirstUse.h"
#include "app/manager/ClipboardManager.h"
#include "core/popup/AppState.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakePlatform.h"
#include "ui/popup/ContentView.h"
#include "ui/popup/FloatingPanel.h"
#include "ui/popup/FooterView.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

using namespace pastiva;

// Each benchmark works on a Fixture, which fills a store on disk, opens it through a
// ClipboardManager over fakes and gives the popup a panel. Opening sends the hotkey press and then
// runs the event loop until an event filter on the footer has counted a new paint. Repeated
// openings share one Fixture, while first openings and memory need a fresh one each time. A popup
// has to be closed again before its next opening can be measured.
constexpr int textCount = 999 - 50;
constexpr int imageCount = 50;

QByteArray text(int i)
{
    static const QList<QByteArray> samples{
        "git rebase --onto main feature~3 feature",
        "https://www.debian.org/releases/bookworm/amd64/release-notes/ch-upgrading.en.html#upgrading-full",
        "Thanks for the review! I have addressed the comments and pushed a new revision.",
        "SELECT id, title, lastCopiedAt FROM HistoryItem ORDER BY lastCopiedAt DESC LIMIT 20;",
        "#3d7be0",
        "    for (const auto &item : items) {\n        total += item.size();\n    }\n",
        "Meeting moved to Thursday 14:30, room 2.17 (second floor, next to the kitchen)",
    };
    // The samples repeat after seven items, but the number at the end keeps the texts distinct:
    // items 0 and 7 share a sample and end in 0 and 7.
    return samples[i % samples.size()] + " " + QByteArray::number(i);
}

QByteArray picture(int i)
{
    QImage image(1280, 800, QImage::Format_RGB32);
    // The modulo keeps the hue in the range fromHsv accepts: picture 19 gives 703, which becomes
    // 343.
    image.fill(QColor::fromHsv((i * 37) % 360, 120, 220));
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Screenshot %1").arg(i));
    // Ends the drawing before the image is encoded, so that the painter no longer holds it.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The second field of statm is the number of resident pages. With pages of 4,096 bytes, 25,600 of
// them give 100. A file that cannot be opened gives 0.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const auto fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The footer is the last widget a frame of the popup paints.
struct PaintCounter : QObject {
    // Points at the Fixture's counter. The filter does not check it for null, so it must be set
    // before the filter is installed.
    int *paints = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*paints;
        // The base class returns false, so the footer still receives the event and paints itself.
        return QObject::eventFilter(watched, event);
    }
};

// The program's popup as AppDelegate puts it over the clipboard manager, on
// fakes of the desktop.
struct Fixture {
    // Members are destroyed in reverse order: the panels go before the manager whose state they
    // use, and the directory goes last, after the manager working on the files in it.
    QTemporaryDir directory;
    FakePlatform platform;
    std::unique_ptr<ClipboardManager> manager;
    AppState *appState = nullptr;
    std::unique_ptr<FloatingPanel> panel;
    // The program's way: the window made at the first opening.
    std::unique_ptr<PanelOnFirstUse> panelOnFirstUse;
    int paints = 0;
    PaintCounter paintCounter;

    explicit Fixture(bool windowAtFirstUse = false)
    {
        QString error;
        const auto settings = directory.path() + QStringLiteral("/config");
        const auto url = Storage::urlIn(directory.path());
        {
            // The block ends the life of this store once it is saved, before the manager opens the
            // same file.
            auto filling = Storage::open(url, nullptr, &error);
            for (int i = 0; i < textCount + imageCount; ++i) {
                // Spreads the images through the history: 999 / 50 is 19 in integer division, so
                // items 0, 19, 38 and so on are images.
                const bool image = i % ((textCount + imageCount) / imageCount) == 0;
                auto item = HistoryItem::create({image ? HistoryItemContent(PasteboardType::png(), picture(i))
                                                       : HistoryItemContent(PasteboardType::string(), text(i)),
                    HistoryItemContent(PasteboardType::source(), "org.gnome.TextEditor")});
                item->setTitle(image ? QString() : QString::fromUtf8(text(i)));
                filling->mainContext().insert(item);
            }
            filling->mainContext().save();
        }
        platform.screens.setScreens({{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050)}});
        platform.screens.setPointerPosition(QPointF(400, 300));
        manager = ClipboardManager::create(platform.services(false),
            {.settings = settings, .database = Storage::File(url), .documents = directory.path()}, Scheduler::main(),
            &error);
        appState = &manager->appState();
        appState->popup().setHotkeyService(&platform.hotkeys);
        manager->loadHistory();
        paintCounter.paints = &paints;
        // On first use only the factory is handed over, so making the window falls into the first
        // opening. Otherwise the window is made here, before any opening is timed. The factory
        // captures this, so the Fixture must stay at its address.
        if (windowAtFirstUse) {
            panelOnFirstUse = std::make_unique<PanelOnFirstUse>(appState->popup(), [this] { return makePanel(); });
            appState->popup().setPanel(panelOnFirstUse.get());
        } else {
            panel = makePanel();
            appState->popup().setPanel(panel.get());
        }
    }
    std::unique_ptr<FloatingPanel> makePanel()
    {
        auto &defaults = manager->defaults();
        auto *content = new ContentView(*appState, defaults, platform.keyCodeMapper);
        auto made = std::make_unique<FloatingPanel>(
            FloatingPanel::Services{defaults, platform.screens, platform.windowFocus, platform.compositor}, content,
            [this] { appState->popup().reset(); });
        // Installed here so that paints are counted whichever way the window came to be made.
        content->footer()->installEventFilter(&paintCounter);
        return made;
    }
    // Runs before the members are destroyed, so the popup does not keep a pointer to a panel that
    // goes before it does.
    ~Fixture() { appState->popup().setPanel(nullptr); }

    // The hotkey, then the event loop until the panel has painted itself.
    void openToFirstFrame()
    {
        // The counter runs on over all openings, so the loop waits for it to change, not for a
        // fixed value. A footer paint is the only way out, so a panel must be set by then.
        const int before = paints;
        appState->popup().handleFirstKeyDown();
        while (paints == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    void closeAndSettle()
    {
        appState->popup().close();
        // Handles the events that closing leaves behind, so that they do not count towards the
        // next opening.
        QCoreApplication::processEvents();
    }
};

Fixture &fixture()
{
    // Kept between calls, since Google Benchmark may run a benchmark function several times to
    // settle its iteration count, and filling the store each time would be slow.
    static Fixture shared;
    return shared;
}

// Resident memory with the popup closed (after start) and open (the first
// opening, which makes whatever later ones reuse).
void BM_MemoryOpenVersusClosed(benchmark::State &state)
{
    double closed = 0;
    double open = 0;
    for (auto _ : state) {
        Fixture fresh;
        QCoreApplication::processEvents();
        closed = residentMegabytes();
        fresh.openToFirstFrame();
        open = residentMegabytes();
    }
    state.counters["closed_MB"] = closed;
    state.counters["open_MB"] = open;
    state.counters["open_minus_closed_MB"] = open - closed;
}
// Benchmarks run in the order of registration by default, so this one measures before the others
// have built their fixtures and grown the process.
BENCHMARK(BM_MemoryOpenVersusClosed)->Iterations(1)->UseRealTime();

void BM_HotkeyToFirstFrame(benchmark::State &state)
{
    auto &popup = fixture();
    for (auto _ : state) {
        popup.openToFirstFrame();
        state.PauseTiming();
        popup.closeAndSettle();
        state.ResumeTiming();
    }
}
// Real time also counts the time in which the process waits, which CPU time would leave out.
BENCHMARK(BM_HotkeyToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first opening after start lays out and decodes what later ones reuse.
void BM_FirstOpenAfterStart(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Fixture>();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        fresh->openToFirstFrame();
        state.PauseTiming();
        // Destroyed by hand while the timer is paused. Left to the end of the loop body, the
        // teardown would be timed.
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpenAfterStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same with the window made at that first opening, as the program does.
void BM_FirstOpenMakingTheWindow(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // True defers makePanel to the timed opening, so the difference from
        // BM_FirstOpenAfterStart is roughly the cost of making the window.
        auto fresh = std::make_unique<Fixture>(true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        fresh->openToFirstFrame();
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpenMakingTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
