// The store's hot paths: saving one captured copy, loading the history at
// start, and comparing a new copy with every stored one.
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pastiva;

// The text depends on the number alone, so two items made with the same number hold equal text.
HistoryItemPtr textItem(int i)
{
    const QByteArray text = "Line " + QByteArray::number(i) + " of some copied text that is typical in length";
    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), text),
        HistoryItemContent(PasteboardType::source(), "org.gnome.TextEditor")});
    item->setTitle(QString::fromUtf8(text));
    return item;
}

// The directory is declared before the url because the url is worked out from its path. It is
// deleted with the fixture, so a benchmark declares its storage after the fixture, and the store
// closes first.
struct Fixture {
    QTemporaryDir directory;
    QString url = Storage::urlIn(directory.path());

    std::unique_ptr<Storage> open()
    {
        QString error;
        return Storage::open(url, nullptr, &error);
    }
    // Uses a store of its own that closes on return, so the caller's open() starts from the saved
    // file. One save covers all the inserts.
    void fill(int count)
    {
        auto storage = open();
        for (int i = 0; i < count; ++i)
            storage->mainContext().insert(textItem(i));
        storage->mainContext().save();
    }
};

void insertAndSave(benchmark::State &state)
{
    Fixture fixture;
    fixture.fill(static_cast<int>(state.range(0)));
    auto storage = fixture.open();
    int i = 0;
    // Counting starts at 1: after a fill of 1,000 (numbers 0 to 999), the first 999 copies repeat
    // stored texts.
    for (auto _ : state) {
        storage->mainContext().insert(textItem(++i));
        storage->mainContext().save();
    }
}
BENCHMARK(insertAndSave)->Arg(1000)->Unit(benchmark::kMicrosecond);

void load(benchmark::State &state)
{
    Fixture fixture;
    fixture.fill(static_cast<int>(state.range(0)));
    // The opened store is a temporary, so closing it is timed too.
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.open());
}
BENCHMARK(load)->Arg(10000)->Unit(benchmark::kMillisecond);

void supersedesAgainstAll(benchmark::State &state)
{
    Fixture fixture;
    fixture.fill(static_cast<int>(state.range(0)));
    auto storage = fixture.open();
    const auto items = storage->mainContext().fetch();
    // Stored items are numbered from 0, so none has the text "Line -1".
    const auto copy = textItem(-1);
    for (auto _ : state) {
        int found = 0;
        for (const auto &item : items)
            found += item->supersedes(*copy) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(supersedesAgainstAll)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
