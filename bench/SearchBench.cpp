// A search runs on the main thread for every (throttled) keystroke, over the
// whole history: each mode over 1,000, 10,000 and 100,000 items, with titles
// as copies make them: mostly short lines, some paragraphs, a few texts of
// 5,000 characters (the text found in an image is not cut). Searches run as
// the history runs them, leaving fuzzy matches' ranges for the rows drawn;
// "WithRanges" finds every match's ranges too.
#include "core/presentation/PresentationContext.h"
#include "core/search/Search.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/time/Scheduler.h"
#include "platform/fake/FakeInstalledApplications.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <random>

using namespace Qt::StringLiterals;
using namespace pastiva;

namespace {

const QStringList words = {u"the"_s, u"server"_s, u"config"_s, u"error"_s, u"request"_s, u"deploy"_s, u"branch"_s,
    u"meeting"_s, u"invoice"_s, u"password"_s, u"café"_s, u"Grüße"_s, u"naïve"_s, u"docker"_s, u"release"_s,
    u"function"_s, u"return"_s, u"value"_s, u"https://example.org/path"_s, u"2024-06-11"_s, u"👍🏽"_s, u"日本語"_s,
    u"and"_s, u"of"_s, u"to"_s, u"in"_s, u"is"_s, u"for"_s, u"with"_s, u"on"_s, u"404"_s, u"timeout"_s};

QString text(std::mt19937 &random, qsizetype characters)
{
    std::uniform_int_distribution<qsizetype> pick(0, words.size() - 1);
    QString result;
    while (result.size() < characters) {
        result += words[pick(random)];
        result += random() % 12 == 0 ? u". "_s : u" "_s;
    }
    result.truncate(characters);
    return result;
}

// Six in ten short lines, three in ten paragraphs, one in ten long texts.
const Decorators &history(qsizetype size)
{
    // Search reads titles only: nothing is shown of them.
    static auto *const directory = new QTemporaryDir;
    static auto *const defaults = new Defaults(directory->path());
    static auto *const applications = new FakeInstalledApplications;
    static auto *const presentation = new PresentationContext(*defaults, *applications, Scheduler::main());
    static std::map<qsizetype, Decorators> made;
    auto &list = made[size];
    if (list.isEmpty()) {
        std::mt19937 random(7);
        for (qsizetype i = 0; i < size; ++i) {
            const int kind = int(i % 10);
            const qsizetype length = kind < 6 ? 20 + random() % 60 : kind < 9 ? 300 + random() % 700 : 5000;
            auto item = HistoryItem::create();
            item->setTitle(text(random, length));
            list.append(std::make_shared<HistoryItemDecorator>(*presentation, item));
        }
    }
    return list;
}

void run(
    benchmark::State &state, SearchMode mode, const QString &query, Search::Ranges ranges = Search::Ranges::whenAsked)
{
    QTemporaryDir directory;
    Defaults defaults(directory.path());
    defaults.setValue(Keys::searchMode, mode);
    const Search search(defaults);
    const auto &within = history(state.range(0));
    qsizetype found = 0;
    for (auto _ : state) {
        const auto results = search.search(query, within, ranges);
        found = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["found"] = double(found);
    state.SetItemsProcessed(state.iterations() * within.size());
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

// A word some titles hold, and one none holds (every title read to its end).
BENCHMARK_CAPTURE(run, exact, SearchMode::exact, u"deploy"_s)->Apply(sizes);
BENCHMARK_CAPTURE(run, exactNowhere, SearchMode::exact, u"zqxj"_s)->Apply(sizes);
// A typo'd word and a whole phrase (32 characters, the longest fuzzy query).
BENCHMARK_CAPTURE(run, fuzzy, SearchMode::fuzzy, u"confgi"_s)->Apply(sizes);
BENCHMARK_CAPTURE(run, fuzzyLong, SearchMode::fuzzy, u"the server config error request x"_s.first(32))->Apply(sizes);
BENCHMARK_CAPTURE(run, fuzzyWithRanges, SearchMode::fuzzy, u"confgi"_s, Search::Ranges::withResults)->Apply(sizes);
BENCHMARK_CAPTURE(run, fuzzyLongWithRanges, SearchMode::fuzzy, u"the server config error request x"_s.first(32),
    Search::Ranges::withResults)
    ->Apply(sizes);
BENCHMARK_CAPTURE(run, regexp, SearchMode::regexp, u"err(or)?\\s+\\d+"_s)->Apply(sizes);
// Found by none of literal and pattern: all three modes run.
BENCHMARK_CAPTURE(run, mixedFallingThrough, SearchMode::mixed, u"confgi"_s)->Apply(sizes);

} // namespace
