/*
 * Runs the recognizer on images drawn by the tests and compares the lines it returns with the text
 * drawn. Failures are expected in the result's error text, with no lines. Some tests also capture
 * standard error around the call, since the engine is to stay silent there.
 */
#include "platform/tesseract/TesseractTextRecognizer.h"

#include "support/QtPrinting.h"
#include "support/TextImage.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

using namespace pastiva;
using namespace Qt::StringLiterals;

using test::textImage;

namespace {

const QStringList twoLines = {u"Hello Pastiva"_s, u"Copied text lives here"_s};

// Everything the engine writes to standard error while `work` runs.
template <typename Work> QByteArray standardErrorOf(Work work)
{
    // Redirects the descriptor itself, which also catches output of C and C++ libraries. This
    // affects the whole process, so nothing else should write to standard error meanwhile.
    QTemporaryFile capture;
    EXPECT_TRUE(capture.open());
    // Text buffered earlier must reach the real standard error, not the capture; the flush after
    // the work does the reverse.
    fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    work();
    fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file offset with the capture, and the writes left it at
    // the end.
    capture.seek(0);
    return capture.readAll();
}

TEST(TesseractTextRecognizerTest, ReadsEachTextLineInOrder)
{
    const TesseractTextRecognizer recognizer;
    struct Case {
        const char *name;
        QImage image;
    };
    const Case cases[] = {
        {"black on white", textImage({800, 220}, twoLines)},
        {"light on dark", textImage({800, 220}, twoLines, 32, QColor(0x20, 0x20, 0x20), Qt::white)},
        // Transparent pixels must not read as black behind black text.
        {"on transparent",
            textImage({800, 220}, twoLines, 32, Qt::transparent, Qt::black, QImage::Format_ARGB32_Premultiplied)},
        {"grey levels", textImage({800, 220}, twoLines).convertToFormat(QImage::Format_Grayscale8)},
    };
    for (const Case &c : cases) {
        TextRecognition result;
        const QByteArray chatter = standardErrorOf([&] { result = recognizer.recognize(c.image); });
        EXPECT_EQ(result.error, QString()) << c.name;
        EXPECT_EQ(result.lines, twoLines) << c.name;
        EXPECT_EQ(chatter, QByteArray()) << c.name;
    }
    // The same once the idle engine and its dictionaries were let go.
    recognizer.releaseIdle();
    EXPECT_EQ(recognizer.recognize(cases[0].image).lines, twoLines);
}

TEST(TesseractTextRecognizerTest, FindsNoLinesWhereThereIsNoText)
{
    const TesseractTextRecognizer recognizer;
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::black);
    // A blank page, a single black pixel and a strip 3 pixels wide. The widths 640, 1 and 3 tell
    // them apart in failures.
    for (const QImage &image : {textImage({640, 480}, {}), tiny, textImage({3, 40}, {u"H"_s})}) {
        TextRecognition result;
        const QByteArray chatter = standardErrorOf([&] { result = recognizer.recognize(image); });
        EXPECT_EQ(result.error, QString()) << image.width();
        EXPECT_EQ(result.lines, QStringList()) << image.width();
        EXPECT_EQ(chatter, QByteArray()) << image.width();
    }
}

TEST(TesseractTextRecognizerTest, SaysWhyItCannotRecognize)
{
    EXPECT_EQ(TesseractTextRecognizer().recognize(QImage()).error, u"the image cannot be read");

    const TextRecognition withoutData = TesseractTextRecognizer(u"/nonexistent"_s).recognize(textImage({400, 100}, {}));
    EXPECT_EQ(withoutData.error, u"no English text-recognition data (eng.traineddata) in /nonexistent");
    EXPECT_TRUE(withoutData.lines.isEmpty());
}

// The engine itself refuses images wider than 32767 pixels.
TEST(TesseractTextRecognizerTest, ScalesGiantImagesDown)
{
    // 40000 pixels must shrink to at most 32767, a factor of about 0.82, and the text must stay
    // readable.
    const QImage wide = textImage({40000, 500}, {u"Wide text"_s}, 200);
    const TextRecognition result = TesseractTextRecognizer().recognize(wide);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.lines, QStringList{u"Wide text"_s});
}

TEST(TesseractTextRecognizerTest, RecognizesOnSeveralThreadsAtOnce)
{
    const TesseractTextRecognizer recognizer;
    const QImage image = textImage({800, 220}, twoLines);
    // Sized before the threads start and not resized after, so each thread's reference stays valid
    // and each writes only its own element.
    std::vector<TextRecognition> results(4);
    std::vector<std::thread> threads;
    for (auto &result : results)
        threads.emplace_back([&] {
            for (int i = 0; i < 2; ++i)
                result = recognizer.recognize(image);
        });
    // Results are read only once every thread has ended.
    for (auto &thread : threads)
        thread.join();
    for (const auto &result : results)
        EXPECT_EQ(result.lines, twoLines);
}

} // namespace
