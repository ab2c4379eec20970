// The popup's preview of a text, from the item to its laid-out view, for
// texts whose drawing costs far more than their length in characters shows:
// one letter under a hundred thousand combining accents, accents alone, a
// family emoji repeated to 2.5 MB, and ordinary words for comparison. "whole"
// lays out what the preview took before its cut for drawing (the first
// 10,001 characters), "shown" what the preview lays out now. And a row's
// title, elided and drawn as the list paints it: "whole" the title as rows
// drew it, "shown" what they draw now.
#include "core/presentation/HistoryItemDecorator.h"
#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "core/text/Graphemes.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakeInstalledApplications.h"
#include "ui/popup/preview/WrappingTextView.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pastiva;

QString pathological(int kind)
{
    switch (kind) {
    case 0:
        return u'a' + QString(100'000, QChar(0x0301));
    case 1:
        return QString(200'000, QChar(0x0301));
    case 2:
        return QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
                                 "\xF0\x9F\x91\xA6")
            .repeated(100'000);
    default:
        return QStringLiteral("lorem ipsum dolor sit amet, config server\n").repeated(250);
    }
}

const char *const names[]
    = {"letter and 100,000 U+0301", "200,000 U+0301", "2.5 MB of family emoji", "10,000 characters of words"};

void BM_PreviewText(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const bool whole = state.range(1) == 0;
    QTemporaryDir settings;
    Defaults defaults(settings.path());
    FakeInstalledApplications applications;
    PresentationContext presentation(defaults, applications, Scheduler::main());
    const auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), pathological(kind).toUtf8())});
    HistoryItemDecorator decorator(presentation, item);
    for (auto _ : state) {
        const auto text = whole ? Graphemes::shortened(item->previewableText(10001), 10000) : decorator.text();
        WrappingTextView view(text, WrappingTextView::fallbackMaxHeight);
        benchmark::DoNotOptimize(view.textSize());
    }
    state.SetLabel(std::string(names[kind]) + (whole ? ", whole" : ", shown"));
}
BENCHMARK(BM_PreviewText)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RowTitle(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const bool whole = state.range(1) == 0;
    QTemporaryDir settings;
    Defaults defaults(settings.path());
    FakeInstalledApplications applications;
    PresentationContext presentation(defaults, applications, Scheduler::main());
    const auto title = Graphemes::shortened(pathological(kind), 1000);
    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), title.toUtf8())});
    item->setTitle(title);
    HistoryItemDecorator decorator(presentation, item);
    QImage row(600, 30, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto text = whole ? decorator.title() : decorator.shownTitle();
        QPainter painter(&row);
        painter.drawText(QRect(0, 0, 560, 30), painter.fontMetrics().elidedText(text, Qt::ElideRight, 560));
    }
    state.SetLabel(std::string(names[kind]) + (whole ? ", whole" : ", shown"));
}
BENCHMARK(BM_RowTitle)->ArgsProduct({{0, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
