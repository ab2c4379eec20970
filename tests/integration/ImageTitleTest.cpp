/*
 * Puts history items with rendered pictures into a real ClipboardManager and checks the title each
 * one ends up with. The fake platform carries a real Tesseract recognizer, so the pictures are
 * truly read. Both tests draw a PNG, build an item, insert it into the main context, set the
 * generated title and then wait for the recognition queue. A recognised title arrives only through
 * that queue, so nothing may be concluded about it before the wait.
 */
#include "app/manager/ClipboardManager.h"
#include "core/storage/TextRecognitionQueue.h"
#include "core/time/Scheduler.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakePlatform.h"
#include "platform/tesseract/TesseractTextRecognizer.h"
#include "support/TemporaryHome.h"
#include "support/TestData.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// Lines are 70 pixels apart: the first box covers y 20 to 80, the second 90 to 150. A third would
// start at 160, the height of the picture, and be invisible, so pass two lines at most.
QByteArray pictureOf(const QStringList &lines)
{
    QImage picture(640, 160, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setFont(QFont(u"DejaVu Sans"_s, 28));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(20, 20 + 70 * i, 600, 60), Qt::AlignLeft, lines[i]);
    painter.end();
    return test::pngBytes(picture);
}

class ImageTitleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recognizer is set before services() is called, so that it is in place when the
        // manager is created.
        platform.recognizer = &recognizer;
        QString error;
        manager = ClipboardManager::create(
            platform.services(), ClipboardManager::Places::standard(), Scheduler::main(), &error);
        ASSERT_TRUE(manager) << error.toStdString();
    }

    // Members are destroyed in reverse order: the manager goes first, while the recognizer, the
    // platform and the home directory it works with still exist.
    test::TemporaryHome home;
    FakePlatform platform;
    TesseractTextRecognizer recognizer;
    std::unique_ptr<ClipboardManager> manager;
};

} // namespace

TEST_F(ImageTitleTest, AnImageOfTextIsTitledWithThatText)
{
    auto &storage = manager->storage();
    const auto png = pictureOf({u"Clipboard history"_s, u"Second line here"_s});

    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::png(), png)});
    storage.mainContext().insert(item);
    // A picture alone yields no title of its own, so the title is empty until recognition has
    // delivered one.
    item->setTitle(item->generateTitle(false));
    EXPECT_EQ(item->title(), QString());
    storage.textRecognition().waitForDone();
    EXPECT_TRUE(item->title().contains(u"Clipboard history"_s)) << item->title().toStdString();
    // The leading line break checks that the two drawn lines stay two lines in the title.
    EXPECT_TRUE(item->title().contains(u"\nSecond line"_s)) << item->title().toStdString();
}

// A spreadsheet offers its cells as text and as a picture of them: the text
// is exact, what recognition reads of the picture is not ("3 1.5" read as
// "315"). Only a copy without text of its own is read.
TEST_F(ImageTitleTest, ACopyCarryingTextIsTitledByItsTextNotByItsPicture)
{
    auto &storage = manager->storage();
    // Words recognition reads well, so that its title tells from the text's.
    const auto png = pictureOf({u"Clipboard history"_s, u"Second line here"_s});
    struct Case {
        const char *name;
        QList<std::pair<QString, QByteArray>> contents;
        QString title; // empty: recognition's
    };
    // Expected titles lose the trailing line break of the text, and table cells of HTML come out
    // on lines of their own.
    const QList<Case> cases{
        {"plain text", {{PasteboardType::string(), "3\t1.5\n0.8\n"}, {PasteboardType::png(), png}}, u"3\t1.5\n0.8"_s},
        {"rich text only", {{PasteboardType::rtf(), "{\\rtf1 3 1.5\\par 0.8}"}, {PasteboardType::png(), png}},
            u"3 1.5\n0.8"_s},
        {"HTML only",
            {{PasteboardType::html(), "<table><tr><td>3</td><td>1.5</td></tr></table>"}, {PasteboardType::png(), png}},
            u"3\n1.5"_s},
        // A browser's copied image comes with HTML that holds no text.
        {"HTML without text", {{PasteboardType::html(), "<img src=\"a.png\">"}, {PasteboardType::png(), png}}, {}},
    };
    for (const auto &c : cases) {
        HistoryItem::Contents contents;
        for (const auto &[type, bytes] : c.contents)
            contents.emplace_back(type, bytes);
        auto item = HistoryItem::create(std::move(contents));
        storage.mainContext().insert(item);
        item->setTitle(item->generateTitle(false));
        // The wait is needed for the cases with text too: a recognised title that wrongly replaced
        // the text's would otherwise come after the check.
        storage.textRecognition().waitForDone();
        if (c.title.isEmpty())
            EXPECT_TRUE(item->title().contains(u"Clipboard history"_s))
                << c.name << ": " << item->title().toStdString();
        else
            EXPECT_EQ(item->title(), c.title) << c.name;
    }
}
