/*
 * Follows the preview from its parts to the whole: how the text view measures itself, where the
 * popover stands beside the panel, and what the item view shows for items taken from a history.
 * The first two need only strings and rectangles. The item view tests copy data through the
 * fixture, take the decorators from the history and search the finished view for its child
 * widgets.
 */
#include "core/i18n/Translations.h"
#include "support/HistoryFixture.h"
#include "support/Wait.h"
#include "ui/popup/preview/PreviewItemView.h"
#include "ui/popup/preview/PreviewPopover.h"
#include "ui/popup/preview/WrappingTextView.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

TEST(WrappingTextViewTest, NarrowForShortTextWrappedAt800AndNeverTallerThanTheScreen)
{
    // A wide case must reach the maximum width exactly and a capped one its maxHeight; the others
    // must stay below 200 and below maxHeight.
    struct Case {
        const char *name;
        QString text;
        qreal maxHeight;
        bool wide;
        bool capped;
    };
    // The x's offer no space to break at, so that line has to wrap inside a word, while the 3600
    // characters of lorem ipsum can break between words. The 500 short lines are narrow but far
    // higher than 300.
    const Case cases[] = {
        {"one word", u"word"_s, 1000, false, false},
        {"a 3000-character line", QString(3000, u'x'), 1000, true, false},
        {"words on a long line", QString(u"lorem ipsum "_s).repeated(300), 1000, true, false},
        {"taller than the screen", QString(u"line\n"_s).repeated(500), 300, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WrappingTextView view(c.text, c.maxHeight);
        const auto size = view.textSize();
        if (c.wide)
            EXPECT_EQ(size.width(), WrappingTextView::maxWidth);
        else
            EXPECT_LT(size.width(), 200);
        if (c.capped)
            EXPECT_EQ(size.height(), c.maxHeight);
        else
            EXPECT_LT(size.height(), c.maxHeight);
        // The full width alone could also come from one line cut off at the edge; more than three
        // line heights show that the text went on below.
        if (c.wide) { // wrapped: several lines
            EXPECT_GT(size.height(), 3 * QFontMetricsF(view.font()).height());
        }
        // The text's size has fractions and the widget's has not. The height must be the truncated
        // value, while the width may be larger than the text.
        EXPECT_GE(view.width(), int(size.width()));
        EXPECT_EQ(view.height(), int(size.height()));
    }
}

TEST(PreviewPopoverTest, OpensBesideThePanelOnTheSideWithRoom)
{
    // The right position is 500 + 450 + 4 = 954 and the left one 1500 - 4 - 300 = 1196. Level
    // means centred: the row's centre is y 410, less 100 gives 310. The row at 1060 would put the
    // top at 970 and the bottom past the screen, so 1080 - 200 = 880 is used.
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(300, 200);
    const QRect row(510, 400, 400, 22);
    // Right of the panel, level with the row.
    EXPECT_EQ(PreviewPopover::position(size, row, QRect(500, 100, 450, 800), screen), QPoint(954, 310));
    // No room on the right: left of it.
    EXPECT_EQ(PreviewPopover::position(size, row, QRect(1500, 100, 420, 800), screen), QPoint(1196, 310));
    // A row near the bottom keeps the preview inside the screen.
    EXPECT_EQ(PreviewPopover::position(size, QRect(510, 1060, 400, 22), QRect(500, 100, 450, 980), screen).y(), 880);
}

class PreviewItemViewTest : public test::HistoryFixture {
protected:
    static void SetUpTestSuite() { installTranslations(); }
    // Reads the labels at any depth, so the tests do not depend on how the view nests its layouts.
    QStringList texts(const QWidget &view) const
    {
        QStringList texts;
        for (const auto *label : view.findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }
    const QRect m_screen{0, 0, 1280, 720};
};

TEST_F(PreviewItemViewTest, ShowsTheFactsAndTheKeysAssigned)
{
    // The history keeps one item for equal copies and raises its count, which the view then shows
    // as "7".
    for (int i = 0; i < 7; ++i)
        copy("copied seven times");
    const auto decorator = history().items().first();
    ASSERT_EQ(decorator->item()->numberOfCopies(), 7);
    {
        // This view lives only in the inner block, so it is gone before the shortcuts are changed
        // and a new one is built.
        const PreviewItemView view(decorator, defaults(), m_mapper, m_screen);
        const auto shown = texts(view);
        EXPECT_TRUE(shown.contains(u"7"_s)) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(u"Press Alt+P to pin or unpin"_s)) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(u"Press Alt+Backspace to delete"_s)) << shown.join(u'|').toStdString();
        const auto *text = view.findChild<WrappingTextView *>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->toPlainText(), u"copied seven times"_s);
    }

    // Without the keys assigned, no hint lines; without the item, nothing at all.
    ASSERT_TRUE(defaults().setValue(Keys::pinShortcut, OptionalShortcut()).ok());
    ASSERT_TRUE(defaults().setValue(Keys::deleteShortcut, OptionalShortcut()).ok());
    const PreviewItemView view(decorator, defaults(), m_mapper, m_screen);
    for (const auto &shown : texts(view))
        EXPECT_FALSE(shown.startsWith(u"Press"_s)) << shown.toStdString();
    // Without an item the view can still be constructed and stays without children.
    const PreviewItemView empty(nullptr, defaults(), m_mapper, m_screen);
    EXPECT_TRUE(empty.findChildren<QWidget *>().isEmpty());
}

TEST_F(PreviewItemViewTest, ShowsImagesAtMostScreenSizedAndLongTextsCut)
{
    QImage image(4000, 1000, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    copy({test::item({{PasteboardType::png(), test::pngBytes(image)}})});
    copy(QByteArray(20000, 'y'));
    // Index 0 is the latest copy, the long text; the image copied before it is at 1.
    const auto text = history().items()[0];
    const auto picture = history().items()[1];
    // Decoded and scaled off the main thread when asked for.
    picture->requestPreviewImage();
    // The view is built only once the pixels are there, because the size checked below comes from
    // them.
    ASSERT_TRUE(test::waitFor([&] { return !picture->previewImage().isNull(); }));

    const PreviewItemView imageView(picture, defaults(), m_mapper, m_screen);
    EXPECT_FALSE(imageView.findChild<WrappingTextView *>());
    const auto children = imageView.findChildren<QWidget *>();
    // The image is found by its shape: the first child that is no label and is wider than 1000.
    // The labels are left out because one of them could be as wide.
    const auto shown = std::find_if(children.begin(), children.end(),
        [](const QWidget *child) { return !qobject_cast<const QLabel *>(child) && child->width() > 1000; });
    ASSERT_NE(shown, children.end());
    // The width decides: 1280 / 4000 = 0.32, and 1000 * 0.32 = 320 is well below the 720
    // available.
    EXPECT_EQ((*shown)->size(), QSize(1280, 320)); // fitted to the screen, aspect kept

    const PreviewItemView textView(text, defaults(), m_mapper, m_screen);
    const auto *wrapped = textView.findChild<WrappingTextView *>();
    ASSERT_TRUE(wrapped);
    // Of the 20000 characters copied, 10001 reach the text view, still enough to fill the full
    // width and to be capped at the screen's height of 720.
    EXPECT_EQ(wrapped->toPlainText().size(), 10001);
    EXPECT_EQ(wrapped->textSize().width(), WrappingTextView::maxWidth);
    EXPECT_EQ(wrapped->textSize().height(), m_screen.height());
}

} // namespace
