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

TEST(ImageTitleTest, AnImageOfTextIsTitledWithThatText)
{
    test::TemporaryHome home;
    FakePlatform platform;
    TesseractTextRecognizer recognizer;
    platform.recognizer = &recognizer;
    QString error;
    const auto manager = ClipboardManager::create(
        platform.services(), ClipboardManager::Places::standard(), Scheduler::main(), &error);
    ASSERT_TRUE(manager) << error.toStdString();
    auto &storage = manager->storage();

    QImage picture(640, 160, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.setFont(QFont(u"DejaVu Sans"_s, 28));
        painter.drawText(QRect(20, 20, 600, 60), Qt::AlignLeft, u"Clipboard history"_s);
        painter.drawText(QRect(20, 90, 600, 60), Qt::AlignLeft, u"Second line here"_s);
    }
    const auto png = test::pngBytes(picture);

    auto item = HistoryItem::create({HistoryItemContent(PasteboardType::png(), png)});
    storage.mainContext().insert(item);
    item->setTitle(item->generateTitle(false));
    EXPECT_EQ(item->title(), QString());
    storage.textRecognition().waitForDone();
    EXPECT_TRUE(item->title().contains(u"Clipboard history"_s)) << item->title().toStdString();
    EXPECT_TRUE(item->title().contains(u"\nSecond line"_s)) << item->title().toStdString();
}
