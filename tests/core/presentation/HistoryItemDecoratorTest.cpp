/*
 * Exercises the decorator that stands between a history item and its row: title and shortcuts,
 * text cut for drawing, the delayed preview, and images decoded on request. Changes to the item
 * and finished images arrive through the event loop, so a test processes events or waits before it
 * looks, while the preview delay runs on the fake clock. Decorators of one PresentationContext
 * influence each other, through the shortened delay after a preview and the limit on held
 * thumbnails.
 */
#include "core/presentation/HistoryItemDecorator.h"

#include "core/presentation/PresentationContext.h"
#include "core/settings/Defaults.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakeInstalledApplications.h"
#include "support/FakeScheduler.h"
#include "support/TestData.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class HistoryItemDecoratorTest : public testing::Test {
protected:
    // Text and title start out the same, but the title is set separately, so a test can change it
    // without touching the contents.
    static HistoryItemPtr item(const QString &title)
    {
        auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), title.toUtf8())});
        item->setTitle(title);
        return item;
    }

    QTemporaryDir m_settings;
    Defaults m_defaults{m_settings.path()};
    FakeInstalledApplications m_applications;
    test::FakeScheduler m_clock;
    // Built from the three members above it, so it has to stay last.
    PresentationContext m_presentation{m_defaults, m_applications, m_clock};
};

TEST_F(HistoryItemDecoratorTest, FollowsItsItemsTitleAndPinAfterTheChange)
{
    const auto record = item(u"first"_s);
    HistoryItemDecorator decorator(m_presentation, record);
    EXPECT_EQ(decorator.title(), u"first"_s);
    EXPECT_TRUE(decorator.shortcuts().isEmpty());

    record->setTitle(u"second"_s);
    record->setPin(u"b"_s);
    EXPECT_EQ(decorator.title(), u"first"_s); // delivered later, on the main thread
    QCoreApplication::processEvents();
    EXPECT_EQ(decorator.title(), u"second"_s);
    // One pin gives three shortcuts, and the first of them is on the pin's own key.
    ASSERT_EQ(decorator.shortcuts().size(), 3);
    EXPECT_EQ(decorator.shortcuts()[0].key, Qt::Key_B);
    EXPECT_TRUE(decorator.isPinned());

    // Unpinning leaves the shortcuts until the history renumbers.
    record->setPin(std::nullopt);
    QCoreApplication::processEvents();
    // The count stays at 3 even though the change has been delivered.
    EXPECT_EQ(decorator.shortcuts().size(), 3);
}

// What the preview lays out stays small however the text is made: laying out
// one letter under 100,000 accents, or 10,000 family emoji, took seconds.
TEST_F(HistoryItemDecoratorTest, PreviewTextIsCutBeforeLayout)
{
    // Four emoji of two UTF-16 units and three joiners make 11 units that show as one character.
    // Repeated 20,000 times that is 220,000 units, to be cut to at most 20,000.
    const auto family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_s;
    const auto accented = u"a"_s + QString(100'000, QChar(0x0301));
    for (const auto &text : {accented + u" b"_s, family.repeated(20'000)}) {
        HistoryItemDecorator decorator(m_presentation, item(text));
        const auto shown = decorator.text();
        EXPECT_LE(shown.size(), 20'000);
        EXPECT_EQ(shown.first(1), text.first(1));
        EXPECT_TRUE(text.startsWith(shown.first(32)));
    }
    // The letter keeps 31 of its 100,000 accents, which makes 32 units. The cut applies to that
    // one character, so the text after it survives.
    EXPECT_EQ(HistoryItemDecorator(m_presentation, item(accented + u" b"_s)).text(), accented.first(32) + u" b"_s);
    const auto words = u"lorem ipsum "_s.repeated(1000);
    // Ordinary text is limited by its length: 12 characters a thousand times are 12,000, of which
    // 10,001 remain.
    EXPECT_EQ(HistoryItemDecorator(m_presentation, item(words)).text(), words.first(10001));
}

// A row elides what it draws at every repaint: a second for this title. The
// marks of a search stay on the characters they matched.
TEST_F(HistoryItemDecoratorTest, RowTitleIsCutForDrawingAndKeepsItsMarks)
{
    const auto accented = u"a"_s + QString(100'000, QChar(0x0301));
    HistoryItemDecorator decorator(m_presentation, item(accented + u" b"_s));
    EXPECT_EQ(decorator.shownTitle(), accented.first(32) + u" b"_s);
    // The range counts visible characters: the accented letter is 0, the space 1, the b 2. In
    // units the b moves from 100,002 to 33 when the title is cut, so a range in units would miss
    // it.
    decorator.highlight(u"b"_s, {CharacterRange{2, 3}});
    const auto attributed = decorator.attributedTitle();
    ASSERT_TRUE(attributed);
    EXPECT_EQ(attributed->text, accented.first(32) + u" b"_s);
    EXPECT_EQ(attributed->marked, (CharacterRanges{CharacterRange{2, 3}}));
    const auto words = u"lorem ipsum "_s.repeated(100);
    // 1,200 characters, cut to 501; the limit for a row is much lower than the preview's.
    EXPECT_EQ(HistoryItemDecorator(m_presentation, item(words)).shownTitle(), words.first(501));
}

TEST_F(HistoryItemDecoratorTest, ShowsAPreviewOnlyAfterStayingSelected)
{
    HistoryItemDecorator first(m_presentation, item(u"a"_s));
    HistoryItemDecorator second(m_presentation, item(u"b"_s));

    first.setSelected(true);
    m_clock.advance(1000ms);
    first.setSelected(false);
    second.setSelected(true);
    // The delay is 1,500 ms for each selection. The 1,000 ms that the first item was selected do
    // not count for the second, and leaving the first cancels its preview.
    m_clock.advance(1499ms);
    EXPECT_FALSE(first.showPreview());
    EXPECT_FALSE(second.showPreview());
    m_clock.advance(1ms);
    EXPECT_TRUE(second.showPreview());

    // Once a preview was shown, the next one follows after 0.2 s.
    second.setSelected(false);
    // Deselecting hides the preview at once, without waiting for the clock.
    EXPECT_FALSE(second.showPreview());
    first.setSelected(true);
    m_clock.advance(200ms);
    EXPECT_TRUE(first.showPreview());
}

TEST_F(HistoryItemDecoratorTest, NotifiesOnlyRealChanges)
{
    HistoryItemDecorator decorator(m_presentation, item(u"a"_s));
    QSignalSpy visible(&decorator, &HistoryItemDecorator::visibleChanged);
    QSignalSpy title(&decorator, &HistoryItemDecorator::titleChanged);
    // A decorator starts out visible and its title is already a, so this call and the next change
    // nothing; only the title b is signalled.
    decorator.setVisible(true);
    decorator.setTitle(u"a"_s);
    decorator.setTitle(u"b"_s);
    EXPECT_EQ(visible.count(), 0);
    EXPECT_EQ(title.count(), 1);
}

QByteArray png(QSize size, QColor colour = Qt::blue)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return test::pngBytes(picture);
}

// A decorator measures its image without decoding it, and decodes only what
// a view asks for, off the main thread; a decorator gone by then is no trouble.
TEST_F(HistoryItemDecoratorTest, MeasuresItsImageAndDecodesOnlyWhatIsAskedFor)
{
    // The picture is four times as wide as high: at a height of 40 it is 160 wide, which fits the
    // row, and a preview 2048 wide is 512 high.
    const auto record = HistoryItem::create({HistoryItemContent(PasteboardType::png(), png({4000, 1000}))});
    auto early = std::make_unique<HistoryItemDecorator>(m_presentation, record);
    early->requestThumbnail();
    early.reset();
    HistoryItemDecorator decorator(m_presentation, record);
    // Set up before events run again, so the signal for the measured size cannot be missed.
    QSignalSpy sized(&decorator, &HistoryItemDecorator::imagesChanged);
    ASSERT_TRUE(test::waitFor([&] { return sized.count() == 1; }));
    // imageMaxHeight 40 in a 340-wide row.
    EXPECT_EQ(decorator.thumbnailSize(), QSize(160, 40));
    // The size is known, but nothing has been decoded because nothing was requested from this
    // decorator.
    EXPECT_TRUE(decorator.thumbnailImage().isNull());
    EXPECT_TRUE(decorator.previewImage().isNull());

    QSignalSpy thumbnail(&decorator, &HistoryItemDecorator::thumbnailChanged);
    decorator.requestThumbnail();
    decorator.requestThumbnail(); // asked once until answered
    ASSERT_TRUE(test::waitFor([&] { return thumbnail.count() == 1; }));
    EXPECT_EQ(decorator.thumbnailImage().size(), decorator.thumbnailSize());
    EXPECT_TRUE(decorator.previewImage().isNull());
    EXPECT_EQ(sized.count(), 1); // the row kept its height

    QSignalSpy preview(&decorator, &HistoryItemDecorator::previewImageChanged);
    decorator.requestPreviewImage();
    EXPECT_TRUE(decorator.isPreviewImagePending());
    ASSERT_TRUE(test::waitFor([&] { return preview.count() == 1; }));
    EXPECT_FALSE(decorator.isPreviewImagePending());
    EXPECT_EQ(decorator.previewImage().size(), QSize(2048, 512)); // the preview's size for the screen

    decorator.releasePreviewImage();
    decorator.releaseThumbnail();
    EXPECT_TRUE(decorator.previewImage().isNull());
    EXPECT_TRUE(decorator.thumbnailImage().isNull());
    // Releasing drops the pixels and keeps the measured size, so the row does not change its
    // height.
    EXPECT_EQ(decorator.thumbnailSize(), QSize(160, 40));
}

// A header that promises an image whose data is gone: the row gives the
// thumbnail's place back, the preview is answered without an image.
TEST_F(HistoryItemDecoratorTest, AnImageThatDoesNotDecodeGivesUpItsPlace)
{
    const auto whole = png({100, 50});
    // Keeps the four letters of the first data chunk's type and six bytes after them. The header
    // before it is whole, so the picture can be measured but not decoded.
    const auto record
        = HistoryItem::create({HistoryItemContent(PasteboardType::png(), whole.left(whole.indexOf("IDAT") + 10))});
    HistoryItemDecorator decorator(m_presentation, record);
    // From the header alone, 100 by 50 at a height of 40 gives 80 by 40.
    ASSERT_TRUE(test::waitFor([&] { return decorator.thumbnailSize() == QSize(80, 40); }));
    // Created after the measuring, so the one signal awaited below is the thumbnail giving up its
    // place.
    QSignalSpy sized(&decorator, &HistoryItemDecorator::imagesChanged);
    decorator.requestThumbnail();
    decorator.requestPreviewImage();
    ASSERT_TRUE(test::waitFor([&] { return sized.count() == 1 && !decorator.isPreviewImagePending(); }));
    EXPECT_TRUE(decorator.thumbnailSize().isEmpty());
    EXPECT_TRUE(decorator.thumbnailImage().isNull());
    EXPECT_TRUE(decorator.previewImage().isNull());
}

// Only the latest painted rows keep their thumbnails.
TEST_F(HistoryItemDecoratorTest, HoldsAtMostTheCapacitysThumbnails)
{
    auto &shown = m_presentation.shownImages();
    const int capacity = shown.capacity();
    shown.setCapacity(2);
    std::vector<std::unique_ptr<HistoryItemDecorator>> decorators;
    for (const auto colour : {Qt::red, Qt::green, Qt::blue})
        decorators.push_back(std::make_unique<HistoryItemDecorator>(
            m_presentation, HistoryItem::create({HistoryItemContent(PasteboardType::png(), png({10, 10}, colour))})));
    // Lets the three measurements finish before the first thumbnail is requested.
    shown.waitForDone();
    QCoreApplication::processEvents();
    for (const auto &decorator : decorators) {
        decorator->requestThumbnail();
        // Waiting after each request fixes the order, so with room for two it is the first
        // decorator that loses its thumbnail.
        shown.waitForDone();
    }
    EXPECT_TRUE(decorators[0]->thumbnailImage().isNull());
    EXPECT_FALSE(decorators[1]->thumbnailImage().isNull());
    EXPECT_FALSE(decorators[2]->thumbnailImage().isNull());
    // Painted again, the oldest becomes the latest.
    decorators[1]->requestThumbnail();
    // The request above only renewed a thumbnail still held; this one has to be decoded again.
    // That leaves the third as the one requested longest ago, and it is dropped.
    decorators[0]->requestThumbnail();
    shown.waitForDone();
    EXPECT_FALSE(decorators[0]->thumbnailImage().isNull());
    EXPECT_FALSE(decorators[1]->thumbnailImage().isNull());
    EXPECT_TRUE(decorators[2]->thumbnailImage().isNull());
    EXPECT_EQ(shown.heldThumbnails(), 2);
    shown.setCapacity(capacity);
}

} // namespace
