// Adding a captured copy to histories of growing size (with and without a
// merge into an earlier copy), and loading a long history.
#include "app/manager/ClipboardManager.h"
#include "core/popup/AppState.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/storage/Storage.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakePlatform.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pastiva;

HistoryItemPtr textItem(const QByteArray &text)
{
    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), text),
        HistoryItemContent(PasteboardType::source(), "org.gnome.TextEditor")});
    item->setTitle(QString::fromUtf8(text));
    return item;
}

QByteArray line(int i)
{
    return "Line " + QByteArray::number(i) + " of some copied text that is typical in length";
}

// The program's clipboard manager over fakes, on a store filled beforehand.
struct Fixture {
    QTemporaryDir directory;
    FakePlatform platform;
    std::unique_ptr<ClipboardManager> manager;
    Storage *storage = nullptr;
    AppState *appState = nullptr;

    // `limit` zero: a size limit the benchmark never reaches.
    explicit Fixture(int count, int limit = 0)
    {
        const auto settings = directory.path() + QStringLiteral("/config");
        const auto url = Storage::urlIn(directory.path());
        QString error;
        {
            auto filling = Storage::open(url, nullptr, &error);
            for (int i = 0; i < count; ++i)
                filling->mainContext().insert(textItem(line(i)));
            filling->mainContext().save();
        }
        manager = ClipboardManager::create(platform.services(false),
            {.settings = settings, .database = Storage::File(url), .documents = directory.path()}, Scheduler::main(),
            &error);
        (void)manager->defaults().setValue(Keys::size, limit > 0 ? limit : count + 1000000);
        storage = &manager->storage();
        appState = &manager->appState();
        manager->loadHistory();
    }
};

void add(benchmark::State &state, bool merge)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    auto &context = fixture.storage->mainContext();
    int i = 0;
    for (auto _ : state) {
        // A merge re-copies an item already there; otherwise a new text.
        auto item = textItem(merge ? line(i % static_cast<int>(state.range(0))) : "new " + QByteArray::number(i));
        ++i;
        context.insert(item);
        const auto decorator = fixture.appState->history().add(item);
        // Keep the history at its size: the removal is not what is measured.
        state.PauseTiming();
        if (!merge)
            fixture.appState->history().deleteItem(decorator);
        state.ResumeTiming();
    }
}

void addNew(benchmark::State &state)
{
    add(state, false);
}
void addMerging(benchmark::State &state)
{
    add(state, true);
}
BENCHMARK(addNew)->Arg(200)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(addMerging)->Arg(200)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A full history: each new copy first removes (and deletes from the file) the
// oldest one, as it does for everyone who keeps the history at its limit; then
// the store is saved, as the capture does after adding.
void addAtLimit(benchmark::State &state)
{
    const auto count = static_cast<int>(state.range(0));
    Fixture fixture(count, count);
    auto &context = fixture.storage->mainContext();
    int i = 0;
    for (auto _ : state) {
        auto item = textItem("new " + QByteArray::number(i++));
        context.insert(item);
        benchmark::DoNotOptimize(fixture.appState->history().add(item));
        context.save();
    }
}
BENCHMARK(addAtLimit)->Arg(200)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void load(benchmark::State &state)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        fixture.appState->history().load();
}
BENCHMARK(load)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
