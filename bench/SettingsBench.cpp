// Reading a setting is a lookup in the store's in-memory table: the sorter
// reads "sortBy" and "pinTo" in every one of its comparisons.
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void readEnumeration(benchmark::State &state)
{
    QTemporaryDir directory;
    pastiva::Defaults defaults(directory.path());
    (void)defaults.setValue(pastiva::Keys::sortBy, pastiva::SorterBy::numberOfCopies);
    for (auto _ : state)
        benchmark::DoNotOptimize(defaults.value(pastiva::Keys::sortBy));
}
BENCHMARK(readEnumeration);

void writeBoolean(benchmark::State &state)
{
    QTemporaryDir directory;
    pastiva::Defaults defaults(directory.path());
    bool value = false;
    for (auto _ : state)
        (void)defaults.setValue(pastiva::Keys::ignoreEvents, value = !value);
}
BENCHMARK(writeBoolean);

} // namespace
