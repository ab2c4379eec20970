/*
 * Builds the preview of real history items and inspects its child widgets: the labels, the text
 * view and the image. Items enter through the fixture's copy, the newest first in the history, and
 * each view is made from an item's decorator, the settings, the key mapper and the room it may
 * take. One test reads the wording of the labels, the other measures views in three rooms of
 * different size.
 */
#include "ui/popup/preview/PreviewItemView.h"

#include "core/i18n/Translations.h"
#include "support/HistoryFixture.h"
#include "support/Wait.h"
#include "ui/popup/preview/WrappingTextView.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

class PreviewItemViewTest : public test::HistoryFixture {
protected:
    // The labels are compared word for word, so the translations are installed before the first
    // test of the suite.
    static void SetUpTestSuite() { installTranslations(); }
    // Gathers the labels at any depth below the view, whether or not they are shown; the views
    // here are never shown.
    QStringList texts(const QWidget &view) const
    {
        QStringList texts;
        for (const auto *label : view.findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }
    const QSize m_screen{1280, 720};
};

TEST_F(PreviewItemViewTest, ShowsTheFactsAndTheKeysAssigned)
{
    // Equal copies merge into one item that counts them, so the first item stands for all seven.
    for (int i = 0; i < 7; ++i)
        copy("copied seven times");
    const auto decorator = history().items().first();
    ASSERT_EQ(decorator->item()->numberOfCopies(), 7);
    {
        const PreviewItemView view(decorator, defaults(), m_mapper, m_screen);
        const auto shown = texts(view);
        // The list is searched for a label that is exactly "7", not for one that contains the
        // digit.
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
    // A null decorator is allowed and gives a view without children.
    const PreviewItemView empty(nullptr, defaults(), m_mapper, m_screen);
    EXPECT_TRUE(empty.findChildren<QWidget *>().isEmpty());
}

TEST_F(PreviewItemViewTest, KeepsImagesAndLongTextsWithTheFactsInsideItsRoom)
{
    // Four times as wide as high and larger than each room below, so the image has to be scaled
    // down and its aspect is easy to check.
    QImage image(4000, 1000, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    copy({test::item({{PasteboardType::png(), test::pngBytes(image)}})});
    copy(QByteArray(20000, 'y'));
    copy(QByteArray("line\n").repeated(2000));
    // The newest copy comes first, the reverse of the order in which they were made.
    const auto lines = history().items()[0];
    const auto text = history().items()[1];
    const auto picture = history().items()[2];
    // Decoded and scaled off the main thread when asked for.
    picture->requestPreviewImage();
    // The image stays null until the work is done, and the views below need its pixels to have a
    // size to fit.
    ASSERT_TRUE(test::waitFor([&] { return !picture->previewImage().isNull(); }));

    // The whole screen, and the room beside a popup: the facts and the hints
    // stay in view, the content gives way.
    for (const QSize room : {m_screen, QSize(500, 720), QSize(300, 400)}) {
        SCOPED_TRACE(room.width());
        const PreviewItemView imageView(picture, defaults(), m_mapper, room);
        EXPECT_FALSE(imageView.findChild<WrappingTextView *>());
        EXPECT_LE(imageView.sizeHint().width(), room.width());
        EXPECT_LE(imageView.sizeHint().height(), room.height());
        const auto *shown = imageView.findChild<QWidget *>(u"previewImage"_s);
        ASSERT_TRUE(shown);
        // The cast avoids an integer division, and the tolerance allows for sizes rounded to whole
        // pixels.
        EXPECT_NEAR(double(shown->width()) / shown->height(), 4.0, 0.05); // the aspect kept
        // The upper limits alone would also accept a tiny image. In the room 300 wide it must be
        // wider than 260.
        EXPECT_GT(shown->width(), room.width() - 40); // as wide as the room allows

        for (const auto &decorator : {text, lines}) {
            const PreviewItemView textView(decorator, defaults(), m_mapper, room);
            EXPECT_LE(textView.sizeHint().width(), room.width());
            EXPECT_LE(textView.sizeHint().height(), room.height());
            const auto *wrapped = textView.findChild<WrappingTextView *>();
            ASSERT_TRUE(wrapped);
            // The 20000 characters are cut to 10001. The other text has only 2000 * 5 = 10000, so
            // the count is not asked of it.
            if (decorator == text) {
                EXPECT_EQ(wrapped->toPlainText().size(), 10001);
            }
            EXPECT_LE(wrapped->textSize().width(), WrappingTextView::maxWidth);
        }
    }
}

} // namespace
