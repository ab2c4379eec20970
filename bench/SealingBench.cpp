// What encrypting the history costs: adding a copy, reading every copy back
// as `pastiva list` does, and loading the history at start, each with the
// history plain (sealed = 0) and sealed (sealed = 1) in one run, at 1,000
// and 10,000 items.
#include "core/automation/Automation.h"
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakeKeyStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pastiva;

HistoryItemPtr textItem(int i)
{
    // Most copies are a line or a paragraph; one in ten is a page.
    QByteArray text = "Line " + QByteArray::number(i) + " of some copied text that is typical in length";
    if (i % 10 == 0)
        text = text.repeated(40);
    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), text)});
    item->setTitle(QString::fromUtf8(text.left(200)));
    item->setApplication(QStringLiteral("org.gnome.TextEditor"));
    return item;
}

struct Fixture {
    QTemporaryDir directory;
    QString url = Storage::urlIn(directory.path());
    FakeKeyStore keys;

    std::unique_ptr<Storage> open()
    {
        QString error;
        return Storage::open(Storage::File(url), nullptr, &keys, &error);
    }
    Fixture(int count, bool sealed)
    {
        auto storage = open();
        QString error;
        storage->setSealed(sealed, keys, &error);
        for (int i = 0; i < count; ++i)
            storage->mainContext().insert(textItem(i));
        storage->mainContext().save();
    }
};

void add(benchmark::State &state)
{
    Fixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    auto storage = fixture.open();
    int i = 0;
    for (auto _ : state) {
        storage->mainContext().insert(textItem(++i));
        storage->mainContext().save();
    }
}

void list(benchmark::State &state)
{
    Fixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    auto storage = fixture.open();
    const auto items = storage->mainContext().fetch();
    for (auto _ : state) {
        for (const auto &item : items)
            benchmark::DoNotOptimize(Automation::entityOf(*item, fixture.directory.path()));
    }
}

void startUp(benchmark::State &state)
{
    Fixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.open());
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"items", "sealed"});
    for (const int count : {1000, 10000})
        for (const int sealed : {0, 1})
            benchmark->Args({count, sealed});
    benchmark->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(add)->Apply(sizes);
BENCHMARK(list)->Apply(sizes);
BENCHMARK(startUp)->Apply(sizes);
