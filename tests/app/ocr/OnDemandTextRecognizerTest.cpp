#include "app/OnDemandTextRecognizer.h"

#include "support/QtPrinting.h"
#include "support/TestData.h"
#include "support/TextImage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

const auto helperProgram = QStringLiteral(PASTIVA_OCR_HELPER);

QImage textImage(const QStringList &lines)
{
    return test::textImage({640, 200}, lines);
}

QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

bool runs(pid_t process)
{
    return process > 0 && ::kill(process, 0) == 0;
}

} // namespace

TEST(OnDemandTextRecognizer, ReadsImagesInAHelperThatEndsWhenIdle)
{
    const OnDemandTextRecognizer recognizer(helperProgram);
    EXPECT_EQ(recognizer.helper(), 0); // nothing runs before the first image
    const QStringList twoLines = {u"Quarterly report"_s, u"Second line here"_s};
    QImage transparent(64, 32, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    const struct {
        const char *name;
        QByteArray encoded;
        TextRecognition expected;
    } cases[] = {
        {"text", test::pngBytes(textImage(twoLines)), {twoLines, {}}},
        // A format of one of Qt's image plugins, which the helper finds as
        // the program does.
        {"text in a JPEG", jpegBytes(textImage(twoLines)), {twoLines, {}}},
        {"no text", test::pngBytes(transparent), {}},
        {"not an image", "not an image", {}},
        {"a cut image", test::pngBytes(textImage(twoLines)).left(100), {}},
    };
    pid_t first = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TextRecognition result = recognizer.recognizeEncoded(c.encoded, -1);
        EXPECT_EQ(result.lines, c.expected.lines);
        EXPECT_EQ(result.error, c.expected.error);
        // One helper for the whole burst, and the image never in its arguments.
        if (first == 0)
            first = recognizer.helper();
        EXPECT_EQ(recognizer.helper(), first);
    }
    ASSERT_TRUE(runs(first));
    QFile commandLine(u"/proc/%1/cmdline"_s.arg(first));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    EXPECT_EQ(commandLine.readAll(), QFile::encodeName(helperProgram) + '\0');
    // Tesseract on one thread: a thread per core waits for every core's turn.
    QFile environment(u"/proc/%1/environ"_s.arg(first));
    ASSERT_TRUE(environment.open(QIODevice::ReadOnly));
    EXPECT_TRUE(environment.readAll().split('\0').contains("OMP_THREAD_LIMIT=1"));

    recognizer.releaseIdle();
    EXPECT_EQ(recognizer.helper(), 0);
    EXPECT_FALSE(runs(first)); // ended and reaped, not left a zombie

    // The next image starts another helper, which reads as the first did
    // (here from pixels).
    EXPECT_EQ(recognizer.recognize(textImage(twoLines)).lines, twoLines);
    EXPECT_TRUE(runs(recognizer.helper()));
    EXPECT_NE(recognizer.helper(), first);
}

TEST(OnDemandTextRecognizer, SaysWhyWhenTheHelperCannotRead)
{
    const auto png = test::pngBytes(textImage({u"Quarterly report"_s}));
    // Sends back what it is sent: the image's size is no answer.
    QTemporaryDir folder;
    const QString echo = folder.filePath(u"echo"_s);
    QFile script(echo);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec cat >&0\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    const struct {
        const char *name;
        QString program;
        QString error;
    } cases[] = {
        {"no helper", u"/nonexistent/pastiva-ocr"_s,
            u"text recognition cannot be started: /nonexistent/pastiva-ocr: No such file or directory"_s},
        {"a helper that ends at once", u"/bin/true"_s, u"text recognition stopped on the image"_s},
        {"a helper that answers nonsense", echo, u"text recognition stopped on the image"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OnDemandTextRecognizer recognizer(c.program);
        for (int attempt = 0; attempt < 2; ++attempt) { // and again, not stuck on the broken one
            const TextRecognition result = recognizer.recognizeEncoded(png, -1);
            EXPECT_EQ(result.lines, QStringList());
            EXPECT_EQ(result.error, c.error);
            EXPECT_EQ(recognizer.helper(), 0);
        }
    }
}
