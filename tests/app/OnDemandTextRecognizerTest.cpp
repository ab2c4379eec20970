#include "app/OnDemandTextRecognizer.h"

#include "support/QtPrinting.h"
#include "support/TestData.h"
#include "support/TextImage.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <future>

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

// An executable shell script in `folder`.
QString script(const QTemporaryDir &folder, const QString &name, const QByteArray &text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(OnDemandTextRecognizerTest, ReadsImagesInAHelperThatEndsWhenIdle)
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

TEST(OnDemandTextRecognizerTest, SaysWhyWhenTheHelperCannotRead)
{
    const auto png = test::pngBytes(textImage({u"Quarterly report"_s}));
    // Sends back what it is sent: the image's size is no answer.
    QTemporaryDir folder;
    const QString echo = script(folder, u"echo"_s, "#!/bin/sh\nexec cat >&0\n");
    ASSERT_FALSE(echo.isEmpty());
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

// A helper that never answers (one that hangs, or was stopped) must not hold
// up every later image: past the time limit it is ended and the image has no
// title, as when a helper dies; the next image gets a new helper.
TEST(OnDemandTextRecognizerTest, EndsAHelperThatGivesNoAnswerInTime)
{
    QTemporaryDir folder;
    // It tells its process id, kept by exec.
    const QString silent = script(folder, u"silent"_s, "#!/bin/sh\necho $$ >>\"$0.started\"\nexec sleep 1000\n");
    ASSERT_FALSE(silent.isEmpty());
    const OnDemandTextRecognizer recognizer(silent, std::chrono::seconds(1));
    const auto png = test::pngBytes(textImage({u"Quarterly report"_s}));
    for (int attempt = 0; attempt < 2; ++attempt) { // and again, not stuck on the silent one
        const TextRecognition result = recognizer.recognizeEncoded(png, -1);
        EXPECT_EQ(result.lines, QStringList());
        EXPECT_EQ(result.error, u"text recognition did not answer in time"_s);
        EXPECT_EQ(recognizer.helper(), 0);
    }
    QFile started(silent + u".started"_s);
    if (started.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : started.readAll().split('\n')) {
            if (!line.isEmpty()) {
                EXPECT_FALSE(runs(line.toInt())) << "helper " << line.toStdString() << " left behind";
            }
        }
    }
}

// Quitting waits for no answer, however long the time limit: the image being
// read is given up at once, and so is every later one, without a helper.
TEST(OnDemandTextRecognizerTest, GivesUpAtOnceWhenStopped)
{
    QTemporaryDir folder;
    const QString silent = script(folder, u"silent"_s, "#!/bin/sh\nexec sleep 1000\n");
    ASSERT_FALSE(silent.isEmpty());
    const OnDemandTextRecognizer recognizer(silent, std::chrono::hours(1));
    const auto png = test::pngBytes(textImage({u"Quarterly report"_s}));
    auto answer = std::async(std::launch::async, [&] { return recognizer.recognizeEncoded(png, -1); });
    pid_t helper = 0;
    ASSERT_TRUE(test::waitFor([&] { return (helper = recognizer.helper()) != 0; }));
    recognizer.stop();
    const bool answered
        = test::waitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (!answered)
        ::kill(helper, SIGKILL); // so that the test fails rather than hangs
    ASSERT_TRUE(answered) << "still waiting for the helper";
    EXPECT_EQ(answer.get().error, u"text recognition stopped on the image"_s);
    EXPECT_FALSE(runs(helper));

    EXPECT_EQ(recognizer.recognizeEncoded(png, -1).error, u"text recognition stopped on the image"_s);
    EXPECT_EQ(recognizer.helper(), 0);
}
