// The text helpers run on every capture: a copied text of many megabytes is
// shortened for its title, and rich text is turned into plain text when an
// item has no plain text of its own. Search walks the characters of every
// title on each keystroke.
#include "core/text/Graphemes.h"
#include "core/text/HtmlText.h"
#include "core/text/RtfReader.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const QString paragraph
    = u"Grüße aus Köln — the quick brown fox jumps over the lazy dog. "
      u"Crème brûlée, naïve café; 日本語のテキスト; 👍🏽 👨‍👩‍👧 🇩🇪.\n"_s;

QString textOfSize(qsizetype units)
{
    QString text;
    text.reserve(units + paragraph.size());
    while (text.size() < units)
        text += paragraph;
    return text;
}

void shortenLongText(benchmark::State &state)
{
    const QString text = textOfSize(10'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(pastiva::Graphemes::shortened(text, 1000));
}
BENCHMARK(shortenLongText)->Unit(benchmark::kMicrosecond);

void countTitle(benchmark::State &state)
{
    const QString title = pastiva::Graphemes::shortened(textOfSize(2000), 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(pastiva::Graphemes::count(title));
    state.SetItemsProcessed(state.iterations() * title.size());
}
BENCHMARK(countTitle)->Unit(benchmark::kMicrosecond);

void countAsciiTitle(benchmark::State &state)
{
    const QString title(1001, u'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(pastiva::Graphemes::count(title));
    state.SetItemsProcessed(state.iterations() * title.size());
}
BENCHMARK(countAsciiTitle)->Unit(benchmark::kMicrosecond);

// About what a word processor writes: a header with tables, then paragraphs
// of runs with their formatting, \u escapes with fallbacks and \'hh bytes.
QByteArray rtfOfSize(qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                     "{\\f1\\fswiss\\fcharset204 Arial Cyr;}}{\\colortbl;\\red0\\green0\\blue0;}"
                     "{\\*\\generator Writer}{\\info{\\title Bench}}\n";
    const QByteArray body = "\\pard\\plain \\s0\\ql\\f0\\fs24{\\rtlch \\ltrch\\loch The quick brown fox jumps over "
                            "the lazy dog, caf\\u233\\'e9 cr\\u232\\'e8me }{\\b\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}"
                            "{\\i  and \\u8220\\'93quoted\\u8221\\'94 text \\u-10179?\\u-8704?}\\par\n";
    while (rtf.size() < bytes)
        rtf += body;
    return rtf + '}';
}

void rtfPlainText(benchmark::State &state)
{
    const QByteArray rtf = rtfOfSize(1'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(pastiva::RtfReader::plainText(rtf));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(rtfPlainText)->Unit(benchmark::kMillisecond);

void htmlPlainText(benchmark::State &state)
{
    QByteArray html = "<meta charset='utf-8'><html><body>";
    while (html.size() < 1'000'000)
        html += "<p style=\"margin: 0\">The quick <b>brown</b> fox &amp; caf\xc3\xa9 <a href=\"https://example.org\">"
                "link</a></p>\n";
    html += "</body></html>";
    for (auto _ : state)
        benchmark::DoNotOptimize(pastiva::HtmlText::plainText(html));
    state.SetBytesProcessed(state.iterations() * html.size());
}
BENCHMARK(htmlPlainText)->Unit(benchmark::kMillisecond);

// The title of 1 MB of nested <div>: markup any program may offer, whose cost
// must grow with its length, not with the square of its depth. Arguments:
// the characters read (-1 for the whole text, as the preview would).
void htmlTitleOfNestedMarkup(benchmark::State &state)
{
    constexpr int depth = 100'000;
    const QByteArray html = QByteArray("<div>").repeated(depth) + QByteArray("deep text ").repeated(500)
        + QByteArray("</div>").repeated(depth);
    for (auto _ : state)
        benchmark::DoNotOptimize(pastiva::HtmlText::plainText(html, state.range(0)));
    state.SetBytesProcessed(state.iterations() * html.size());
}
BENCHMARK(htmlTitleOfNestedMarkup)->Arg(1001)->Arg(-1)->Unit(benchmark::kMillisecond);

} // namespace
