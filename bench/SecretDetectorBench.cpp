// The secret detector runs on the text of every copy before it is stored:
// its time is added to each capture. Per copy over the two corpora the tests
// use (median and worst), and on one large ordinary text of 10 KB and 1 MB.
#include "core/secrets/SecretDetector.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

std::vector<QByteArray> corpus(const char *name)
{
    QFile file(QStringLiteral(PASTIVA_SECRET_CORPORA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read %s: make it with scripts/make-secret-corpora.py", name);
    std::vector<QByteArray> copies;
    while (!file.atEnd())
        copies.push_back(
            QJsonDocument::fromJson(file.readLine()).object().value(QLatin1String("text")).toString().toUtf8());
    return copies;
}

// Each copy's best of a few runs (the least disturbed by the machine), then
// the median and the worst of those over the corpus.
void perCopy(benchmark::State &state, const char *name)
{
    const auto copies = corpus(name);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (const auto &copy : copies) {
            double best = 1e18;
            for (int run = 0; run < 5; ++run) {
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(pastiva::SecretDetector::find(copy));
                best = std::min(
                    best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            }
            times.push_back(best);
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["copies"] = static_cast<double>(times.size());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["worst_us"] = times.back();
}
BENCHMARK_CAPTURE(perCopy, ordinary, "ordinary.jsonl")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perCopy, secrets, "secrets.jsonl")->Iterations(1)->Unit(benchmark::kMillisecond);

// Ordinary copies one after another, as a long document or log would be.
QByteArray ordinaryText(qsizetype size)
{
    const auto copies = corpus("ordinary.jsonl");
    QByteArray text;
    for (std::size_t i = 0; text.size() < size; i = (i + 1) % copies.size())
        text += copies[i] + '\n';
    text.truncate(size);
    return text;
}

void largeText(benchmark::State &state)
{
    const QByteArray text = ordinaryText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(pastiva::SecretDetector::find(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(largeText)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

} // namespace
