// Text recognition of a captured screenshot runs on a worker thread; its time
// decides how soon an image item can be found by the text it shows.
//   build/bench/ocr_bench
#include "platform/tesseract/TesseractTextRecognizer.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A 1280×800 window-like picture: a title bar, a toolbar, a few paragraphs
// in two sizes and a dark status line.
QImage screenshot()
{
    QImage image(1280, 800, QImage::Format_RGB32);
    image.fill(QColor(0xf6, 0xf5, 0xf4));
    QPainter painter(&image);
    QFont font(u"DejaVu Sans"_s);
    const auto write = [&](int pixelSize, QColor colour, int y, const QString &text) {
        font.setPixelSize(pixelSize);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(24, y, text);
    };
    painter.fillRect(0, 0, 1280, 36, QColor(0x30, 0x30, 0x30));
    write(16, Qt::white, 24, u"Release notes - Text Editor"_s);
    write(14, Qt::black, 64, u"File   Edit   View   Search   Tools   Help"_s);
    painter.fillRect(0, 80, 1280, 1, Qt::gray);
    write(28, Qt::black, 140, u"What is new in version 2.4"_s);
    const QString paragraph[] = {
        u"The clipboard history now keeps images and finds them by the text they show."_s,
        u"Pinned items stay at the top of the list and never fall out of the history."_s,
        u"Searching is faster on long histories, and matches are highlighted in each row."_s,
        u"Settings written from the command line are picked up by the running program."_s,
    };
    int y = 200;
    for (const QString &line : paragraph) {
        write(18, QColor(0x20, 0x20, 0x20), y, line);
        y += 34;
    }
    painter.fillRect(0, 770, 1280, 30, QColor(0x1e, 0x40, 0x7c));
    write(14, Qt::white, 790, u"Line 12, Column 4     UTF-8     Spaces: 4"_s);
    return image;
}

// The engine is loaded once and reused, as the recognizer does between calls.
void recognizeScreenshot(benchmark::State &state)
{
    const QImage image = screenshot();
    const pastiva::TesseractTextRecognizer recognizer;
    benchmark::DoNotOptimize(recognizer.recognize(image)); // loads the engine
    for (auto _ : state) {
        auto result = recognizer.recognize(image);
        if (!result.error.isEmpty())
            state.SkipWithError(result.error.toUtf8().constData());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(recognizeScreenshot)->Unit(benchmark::kMillisecond);

// What each call would cost with an engine loaded per call.
void recognizeScreenshotWithFreshEngine(benchmark::State &state)
{
    const QImage image = screenshot();
    for (auto _ : state) {
        const pastiva::TesseractTextRecognizer recognizer;
        benchmark::DoNotOptimize(recognizer.recognize(image));
    }
}
BENCHMARK(recognizeScreenshotWithFreshEngine)->Unit(benchmark::kMillisecond);

// A giant picture is scaled down to the largest side recognized.
void recognizeGiantImage(benchmark::State &state)
{
    QImage image(20000, 12000, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(400);
        painter.setFont(font);
        painter.drawText(400, 2000, u"A very large picture"_s);
    }
    const pastiva::TesseractTextRecognizer recognizer;
    benchmark::DoNotOptimize(recognizer.recognize(QImage(8, 8, QImage::Format_RGB32)));
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizer.recognize(image));
}
BENCHMARK(recognizeGiantImage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
