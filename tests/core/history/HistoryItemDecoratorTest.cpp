/*
 * Checks how a HistoryItemDecorator keeps up with its record: title and pin changes arrive through
 * the event loop, and scaled images arrive later from work off the main thread. Previews wait on
 * one throttler that all decorators share through a static setter, so selecting one item affects
 * the timing of the next. Preview delays run on a fake scheduler and need no real waiting, while
 * the image test waits for the real signal.
 */
#include "core/history/HistoryItemDecorator.h"

#include "core/models/PasteboardType.h"
#include "support/FakeScheduler.h"
#include "support/TestData.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class DecoratorTest : public testing::Test {
protected:
    DecoratorTest() { HistoryItemDecorator::setPreviewThrottler(&m_preview); }
    // The shared pointer is cleared in the destructor's body, which runs before `m_preview` is
    // destroyed; otherwise it would outlive the fixture and dangle into the next test.
    ~DecoratorTest() override { HistoryItemDecorator::setPreviewThrottler(nullptr); }

    static HistoryItemPtr item(const QString &title)
    {
        auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), title.toUtf8())});
        item->setTitle(title);
        return item;
    }

    test::FakeScheduler m_clock;
    Throttler m_preview{1.5, m_clock};
};

TEST_F(DecoratorTest, FollowsItsItemsTitleAndPinAfterTheChange)
{
    const auto record = item(u"first"_s);
    HistoryItemDecorator decorator(record);
    EXPECT_EQ(decorator.title(), u"first"_s);
    EXPECT_TRUE(decorator.shortcuts().isEmpty());

    record->setTitle(u"second"_s);
    record->setPin(u"b"_s);
    EXPECT_EQ(decorator.title(), u"first"_s); // delivered later, on the main thread
    QCoreApplication::processEvents();
    EXPECT_EQ(decorator.title(), u"second"_s);
    // One pin letter gives three shortcuts. The assertion also guards the index on the next line.
    ASSERT_EQ(decorator.shortcuts().size(), 3);
    EXPECT_EQ(decorator.shortcuts()[0].key, Qt::Key_B);
    EXPECT_TRUE(decorator.isPinned());

    // Unpinning leaves the shortcuts until the history renumbers.
    record->setPin(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(decorator.shortcuts().size(), 3);
}

TEST_F(DecoratorTest, ShowsAPreviewOnlyAfterStayingSelected)
{
    HistoryItemDecorator first(item(u"a"_s));
    HistoryItemDecorator second(item(u"b"_s));

    first.setSelected(true);
    m_clock.advance(1000ms);
    // Deselecting cancels the wait begun 1000 ms ago. Had it gone on, the first preview would
    // appear 500 ms into the second item's wait, and the check after 1499 ms would catch it.
    first.setSelected(false);
    second.setSelected(true);
    m_clock.advance(1499ms);
    EXPECT_FALSE(first.showPreview());
    EXPECT_FALSE(second.showPreview());
    // Completes 1500 ms since the second item was selected, the throttler's full 1.5 s.
    m_clock.advance(1ms);
    EXPECT_TRUE(second.showPreview());

    // Once a preview was shown, the next one follows after 0.2 s.
    second.setSelected(false);
    // Hiding needs no wait: the preview goes as soon as the item is deselected.
    EXPECT_FALSE(second.showPreview());
    first.setSelected(true);
    m_clock.advance(200ms);
    EXPECT_TRUE(first.showPreview());
}

TEST_F(DecoratorTest, NotifiesOnlyRealChanges)
{
    HistoryItemDecorator decorator(item(u"a"_s));
    QSignalSpy visible(&decorator, &HistoryItemDecorator::visibleChanged);
    QSignalSpy title(&decorator, &HistoryItemDecorator::titleChanged);
    // A decorator starts out visible and with its record's title, so this call and the next set
    // what is already there and must stay silent. Only the change to "b" counts.
    decorator.setVisible(true);
    decorator.setTitle(u"a"_s);
    decorator.setTitle(u"b"_s);
    EXPECT_EQ(visible.count(), 0);
    EXPECT_EQ(title.count(), 1);
}

// Images are decoded and scaled off the main thread; a decorator gone by
// then is no trouble.
TEST_F(DecoratorTest, ScalesItsImageOffTheMainThread)
{
    QImage picture(4000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const auto record = HistoryItem::create({HistoryItemContent(PasteboardType::png(), test::pngBytes(picture))});
    auto early = std::make_unique<HistoryItemDecorator>(record);
    early.reset();
    HistoryItemDecorator decorator(record);
    // Connected after construction, so a signal sent from within the constructor would be missed;
    // the test relies on the images being announced later.
    QSignalSpy sized(&decorator, &HistoryItemDecorator::imagesChanged);
    ASSERT_TRUE(test::waitFor([&] { return sized.count() == 1; }));
    const QSizeF thumbnail = HistoryItemDecorator::thumbnailImageSize();
    EXPECT_LE(decorator.thumbnailImage().width(), thumbnail.width());
    EXPECT_LE(decorator.thumbnailImage().height(), thumbnail.height());
    // The size checks above only set upper bounds, so this one makes sure that the 4:1 shape of
    // the picture survives scaling.
    EXPECT_EQ(decorator.thumbnailImage().width(), decorator.thumbnailImage().height() * 4);
    // The preview is scaled by 0.512: 4000 by 1000 becomes 2048 by 512.
    EXPECT_EQ(decorator.previewImage().size(), QSize(2048, 512));
}

} // namespace
