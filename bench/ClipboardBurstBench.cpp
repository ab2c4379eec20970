// Measures how a burst of copies from another program reaches the clipboard
// backend: how many copies arrive as snapshots, whether in order, the time
// from each copy to the owner's first request for it, and to its snapshot.
// Run by clipboard-burst.sh on Xvfb; OPTIONS go to the burst program.
//
//   clipboard_burst_bench BURST_PROGRAM COUNT PACE_MS [OPTIONS...]
#include "platform/x11/X11Pasteboard.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace pastiva;

namespace {

// The times the burst program prints are subtracted from this one, so both sides must count
// nanoseconds of the same clock. On Linux the steady clock is the monotonic one, which all
// processes share and which clock adjustments do not set back.
long long nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The list is taken by value because it is sorted here. An even count gives the upper of the two
// middle values, so 1, 2, 3, 4 gives 3; an empty list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

struct Arrival {
    int copy;
    long long at;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: clipboard_burst_bench BURST_PROGRAM COUNT PACE_MS [OPTIONS...]\n");
        return 2;
    }
    const int count = QByteArray(argv[2]).toInt();
    const int pace = QByteArray(argv[3]).toInt();

    x11::X11Pasteboard pasteboard(nullptr);
    if (!pasteboard.isConnected()) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    QList<Arrival> arrivals;
    QObject::connect(&pasteboard, &Pasteboard::changed, &pasteboard, [&] {
        // Loops until no snapshot is left, so several that wait behind one signal are all counted.
        while (const auto snapshot = pasteboard.takeSnapshot()) {
            const auto *entry = snapshot->items.value(0).entry(QStringLiteral("public.utf8-plain-text"));
            // The number after the prefix identifies the copy: "burst 17" is recorded as copy 17.
            // Other clipboard contents are ignored.
            if (entry && entry->data && entry->data->startsWith("burst "))
                arrivals << Arrival{entry->data->mid(6).toInt(), nowNanoseconds()};
        }
    });

    // Both tables are keyed by the copy's number, which is what joins the program's output to the
    // arrivals once the event loop has ended.
    QHash<int, long long> copiedAt;
    QHash<int, long long> requestedAt;
    QProcess burst;
    QObject::connect(&burst, &QProcess::readyReadStandardOutput, &burst, [&] {
        // Output can arrive cut in the middle of a line; canReadLine leaves such a piece in the
        // buffer until its end has come. A line counts only with three fields, such as "copy 17
        // 123456789".
        while (burst.canReadLine()) {
            const auto fields = burst.readLine().trimmed().split(' ');
            if (fields.size() == 3 && fields[0] == "copy")
                copiedAt.insert(fields[1].toInt(), fields[2].toLongLong());
            else if (fields.size() == 3 && fields[0] == "asked")
                requestedAt.insert(fields[1].toInt(), fields[2].toLongLong());
        }
    });
    // Once the program is done, the last snapshots get a moment to arrive.
    QObject::connect(&burst, &QProcess::finished, &application,
        [&] { QTimer::singleShot(1000, &application, &QCoreApplication::quit); });
    QStringList arguments{QString::number(count), QString::number(pace)};
    for (int i = 4; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Started after the connections are made, so no output and no finish signal can come before
    // its handler.
    burst.start(QString::fromLocal8Bit(argv[1]), arguments);
    application.exec();

    bool inOrder = true;
    QList<double> latencies;
    QList<int> seen;
    for (qsizetype i = 0; i < arrivals.size(); ++i) {
        // A repeated or smaller number breaks the order, a gap does not: 3, 5 is in order, while
        // 3, 3 and 5, 3 are not.
        if (i > 0 && arrivals[i].copy <= arrivals[i - 1].copy)
            inOrder = false;
        if (!seen.contains(arrivals[i].copy))
            seen << arrivals[i].copy;
        // Each snapshot of a copy adds a latency, even a repeated one, whereas the list above
        // holds each number once. Dividing by 1e6 turns nanoseconds into milliseconds.
        if (copiedAt.contains(arrivals[i].copy))
            latencies << (arrivals[i].at - copiedAt[arrivals[i].copy]) / 1e6;
    }
    QList<double> requestDelays;
    for (auto it = requestedAt.cbegin(); it != requestedAt.cend(); ++it) {
        if (copiedAt.contains(it.key()))
            requestDelays << (it.value() - copiedAt[it.key()]) / 1e6;
    }
    // The percentage is an integer division that rounds down, so 199 of 200 copies print as 99.
    // The lower bound of 1 avoids a division by zero when COUNT is 0 or not a number.
    std::printf("pace %4d ms: %d of %d copies arrived (%lld%%), %s, %lld snapshots, median %.2f ms from copy to "
                "first data request, %.2f ms to snapshot\n",
        pace, static_cast<int>(seen.size()), count, static_cast<long long>(seen.size() * 100 / std::max(count, 1)),
        inOrder ? "in order" : "NOT in order", static_cast<long long>(arrivals.size()), median(requestDelays),
        median(latencies));
    return 0;
}
