#include "ui/popup/list/HistoryListView.h"

#include "core/popup/ModifierFlags.h"
#include "core/presentation/PresentationContext.h"
#include "support/HistoryFixture.h"
#include "support/Wait.h"
#include "ui/popup/list/HistoryListModel.h"
#include "ui/popup/list/ListItemDelegate.h"
#include "ui/popup/list/ListSeparator.h"
#include "ui/popup/list/RowListView.h"
#include "ui/popup/preview/PreviewPopover.h"
#include "ui/popup/preview/WrappingTextView.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int rowHeight = 22;
constexpr int footerBlock = ListSeparator::height + 5 * rowHeight;

class HistoryListViewTest : public test::HistoryFixture {
protected:
    void SetUp() override
    {
        ASSERT_LE(QFontMetricsF(QApplication::font()).height(), rowHeight);
        for (const char *text : {"p1", "p2", "p3", "u1", "u2", "u3", "u4", "u5"})
            copy(text);
        for (const auto &title : {u"p1"_s, u"p2"_s, u"p3"_s})
            pin(title);
    }

    HistoryListView &show(int height = 600)
    {
        m_view = std::make_unique<HistoryListView>(*m_appState, m_flags);
        m_view->resize(450, height);
        m_view->show();
        QCoreApplication::processEvents();
        return *m_view;
    }
    Popup &popup() { return m_appState->popup(); }
    int rows(const RowListView &view) const { return view.model()->rowCount(); }
    void search(const QString &query)
    {
        history().setSearchQuery(query);
        m_clock.advance(1s);
        QCoreApplication::processEvents();
    }

    ModifierFlags m_flags;
    std::unique_ptr<HistoryListView> m_view;
};

TEST_F(HistoryListViewTest, PinnedBlockSeparatorAndHeights)
{
    auto &view = show();
    EXPECT_EQ(rows(view.pinnedRows()), 3);
    EXPECT_EQ(rows(view.unpinnedRows()), 5);
    EXPECT_EQ(rows(view.footerRows()), 5);
    EXPECT_TRUE(view.showsPinsSeparator());

    // Pins on top: three fixed rows, the divider, then the scrolling ones.
    const int pinnedBlock = 3 * rowHeight + ListSeparator::height;
    EXPECT_EQ(view.pinnedRows().height(), 3 * rowHeight);
    EXPECT_EQ(view.pinnedRows().y(), 0);
    EXPECT_EQ(view.unpinnedRows().y(), pinnedBlock);
    EXPECT_EQ(view.idealHeight(), pinnedBlock + 5 * rowHeight + footerBlock);
    EXPECT_EQ(popup().pinnedItemsHeight(), pinnedBlock);

    // The popup is sized from the scrolling rows (the pinned block it knows).
    popup().requestResize();
    QCoreApplication::processEvents();
    m_clock.advance(10ms);
    EXPECT_FALSE(popup().needsResize());
    EXPECT_EQ(popup().height(), pinnedBlock + 5 * rowHeight + footerBlock + 2 * Popup::verticalPadding);

    // A search takes the divider away even with rows in both blocks.
    search(u"1"_s);
    EXPECT_EQ(rows(view.pinnedRows()), 1);
    EXPECT_EQ(rows(view.unpinnedRows()), 1);
    EXPECT_FALSE(view.showsPinsSeparator());
    EXPECT_EQ(view.idealHeight(), 2 * rowHeight + footerBlock);
    EXPECT_EQ(popup().pinnedItemsHeight(), rowHeight);

    // Only pinned rows: no divider either.
    search(u"p"_s);
    EXPECT_EQ(rows(view.unpinnedRows()), 0);
    EXPECT_FALSE(view.showsPinsSeparator());
    search(QString());
    EXPECT_TRUE(view.showsPinsSeparator());

    // Pins at the bottom: the scrolling rows first, the divider, the pins.
    ASSERT_TRUE(defaults().setValue(Keys::pinTo, PinsPosition::bottom).ok());
    QCoreApplication::processEvents();
    m_clock.advance(1s);
    QCoreApplication::processEvents();
    view.resize(450, view.idealHeight());
    QCoreApplication::processEvents();
    EXPECT_EQ(view.unpinnedRows().y(), 0);
    EXPECT_EQ(view.pinnedRows().y(), 5 * rowHeight + ListSeparator::height);
    EXPECT_EQ(view.footerRows().y(), view.pinnedRows().y() + 3 * rowHeight + ListSeparator::height);
}

TEST_F(HistoryListViewTest, RowsGrowWithIconsAndThumbnails)
{
    ASSERT_TRUE(defaults().setValue(Keys::showApplicationIcons, true).ok());
    auto &view = show();
    const int iconRow = 15 + 2 * 5;
    EXPECT_EQ(view.pinnedRows().height(), 3 * iconRow);
    EXPECT_EQ(popup().pinnedItemsHeight(), 3 * iconRow + ListSeparator::height);
    // The footer actions have no application.
    EXPECT_EQ(view.footerRows().height(), 5 * rowHeight);

    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::blue);
    copy({test::item({{PasteboardType::png(), test::pngBytes(image)}})});
    // The row has its height once the image is measured, before any pixels.
    ASSERT_TRUE(test::waitFor([&] { return !history().unpinnedItems().first()->thumbnailSize().isEmpty(); }));
    QCoreApplication::processEvents();
    // imageMaxHeight 40: the thumbnail is 80 × 40, its row 50 high.
    EXPECT_EQ(view.idealHeight(), 3 * iconRow + ListSeparator::height + 50 + 5 * iconRow + footerBlock);
}

// An application's icon file is drawn on a worker: the row shows the generic
// icon at once, and its own once the model says the row changed.
TEST_F(HistoryListViewTest, RowShowsTheGenericIconUntilItsApplicationsIsDrawn)
{
    QTemporaryDir dir;
    const QString iconFile = dir.filePath(u"editor.svg"_s);
    QFile svg(iconFile);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
              R"(<rect width="16" height="16" fill="#ff0000"/></svg>)");
    svg.close();
    QPixmap grey(32, 32);
    grey.fill(Qt::gray);
    auto &applications = m_platform.installedApplications;
    applications.setFallbackIcon(QIcon(grey));
    const QString entry = u"/apps/org.example.Editor.desktop"_s;
    applications.install(u"org.example.Editor"_s, entry, QIcon(), u"Editor"_s);
    applications.setIconFile(entry, iconFile);
    ASSERT_TRUE(defaults().setValue(Keys::showApplicationIcons, true).ok());
    m_pasteboard.simulateCopy(
        {test::item({{PasteboardType::string(), "edited"}})}, ApplicationInfo{u"org.example.Editor"_s, entry, {}});
    m_clipboard->checkForChangesInPasteboard();

    auto &view = show();
    auto *model = view.unpinnedRows().listModel();
    int repaints = 0;
    QObject::connect(model, &QAbstractItemModel::dataChanged, model, [&] { ++repaints; });
    const auto centre = [&] {
        const auto row = model->row(model->rowOf(history().unpinnedItems().first()->id()));
        return row.appIcon ? row.appIcon->image(QSize(15, 15), 1).pixelColor(7, 7) : QColor();
    };
    EXPECT_EQ(centre(), QColor(Qt::gray));
    ASSERT_TRUE(test::waitFor([&] { return repaints > 0 && centre() == QColor(Qt::red); }));
}

// Pixels are decoded only for what is shown: none when the history loads,
// those of the rows painted while the list shows, and on closing only what
// the next opening shows first is kept.
TEST_F(HistoryListViewTest, DecodesThumbnailsOnlyForShownRowsAndLetsThemGoOnClosing)
{
    for (int i = 0; i < 20; ++i) {
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(QColor(10 * i, 0, 0));
        copy({test::item({{PasteboardType::png(), test::pngBytes(image)}})});
    }
    history().load(); // from the store, as at start
    auto &shown = m_presentation.shownImages();
    shown.waitForDone();
    QCoreApplication::processEvents();
    const auto images = history().unpinnedItems().mid(0, 20);
    for (const auto &image : images) {
        ASSERT_EQ(image->thumbnailSize(), QSize(80, 40));
        EXPECT_TRUE(image->thumbnailImage().isNull());
        EXPECT_TRUE(image->previewImage().isNull());
    }

    auto &view = show(400);
    auto &rows = view.unpinnedRows();
    auto paint = [&] {
        view.grab();
        shown.waitForDone();
        QCoreApplication::processEvents();
    };
    auto lastShownRow = [&] { return rows.indexAt(QPoint(1, rows.viewport()->height() - 1)).row(); };
    paint();
    const int firstScreen = lastShownRow();
    ASSERT_GT(firstScreen, 0);
    ASSERT_LT(firstScreen, 10);
    for (int i = 0; i < images.size(); ++i)
        EXPECT_EQ(images[i]->thumbnailImage().isNull(), i > firstScreen) << "row " << i;
    EXPECT_EQ(images[0]->thumbnailImage().size(), QSize(80, 40));
    EXPECT_EQ(rows.visualRect(rows.model()->index(0, 0)).height(), 50); // the same row as before its pixels came

    rows.verticalScrollBar()->setValue(rows.verticalScrollBar()->maximum());
    paint();
    EXPECT_FALSE(images.last()->thumbnailImage().isNull());

    m_view->hide();
    for (int i = 0; i < images.size(); ++i)
        EXPECT_EQ(images[i]->thumbnailImage().isNull(), i > firstScreen) << "row " << i;
    EXPECT_EQ(shown.heldThumbnails(), firstScreen + 1);
}

// A preview opens with its image, decoded while the preview's delay runs,
// and its pixels go when the popup closes.
TEST_F(HistoryListViewTest, APreviewOpensWithItsImage)
{
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::blue);
    copy({test::item({{PasteboardType::png(), test::pngBytes(image)}})});
    const auto picture = history().unpinnedItems().first();
    auto &view = show();
    m_appState->setSelection(picture->id());
    EXPECT_TRUE(picture->isPreviewImagePending());
    m_clock.advance(1500ms); // not yet decoded, or not yet handed over
    EXPECT_TRUE(picture->showPreview());
    EXPECT_FALSE(view.preview().isVisible());
    ASSERT_TRUE(test::waitFor([&] { return view.preview().isVisible(); }));
    EXPECT_FALSE(view.preview().findChild<WrappingTextView *>());
    EXPECT_EQ(picture->previewImage().size(), QSize(100, 50));

    m_view->hide();
    EXPECT_FALSE(view.preview().isVisible());
    EXPECT_TRUE(picture->previewImage().isNull());
    // The preview's window goes too, and comes back at the next opening.
    ASSERT_TRUE(test::waitFor([&] { return !view.preview().testAttribute(Qt::WA_WState_Created); }));
    m_view->show();
    m_appState->setSelection(history().unpinnedItems()[1]->id());
    m_appState->setSelection(picture->id());
    m_clock.advance(1500ms);
    ASSERT_TRUE(test::waitFor([&] { return view.preview().isVisible(); }));
    EXPECT_EQ(picture->previewImage().size(), QSize(100, 50));
}

TEST_F(HistoryListViewTest, AnOpenPreviewOpenedAgainKeepsItsSize)
{
    // A copy arriving while the preview is open moves its row and opens it
    // again there. Its new content, put into a window already shown, was
    // laid out before it showed: the window took no size at all, and an X
    // window once made empty showed nothing at any later opening.
    auto &view = show();
    const auto selected = history().unpinnedItems().first();
    m_appState->setSelection(selected->id());
    m_clock.advance(1500ms);
    ASSERT_TRUE(view.preview().isVisible());
    const QSize size = view.preview().size();
    ASSERT_FALSE(size.isEmpty());
    for (const char *text : {"copied meanwhile", "and again"}) {
        copy(text);
        ASSERT_EQ(history().selectedItem(), selected);
        EXPECT_TRUE(view.preview().isVisible());
        EXPECT_EQ(view.preview().size(), size) << text;
        QCoreApplication::processEvents();
    }
}

TEST_F(HistoryListViewTest, ARowHiddenByTheWindowShrinkingStillGetsItsPreview)
{
    // The list scrolled the selected row into view, then the window shrank
    // (its height animates after a search): the row stays in view, and its
    // preview opens when its delay is over.
    auto &view = show(300);
    const auto last = history().unpinnedItems().last();
    m_appState->setSelection(last->id());
    m_clock.advance(10ms);
    QCoreApplication::processEvents();
    view.resize(450, 250);
    QCoreApplication::processEvents();
    m_clock.advance(1500ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(last->showPreview());
    EXPECT_TRUE(view.preview().isVisible());
}

TEST_F(HistoryListViewTest, KeepsTheKeyboardSelectionInView)
{
    for (int i = 0; i < 60; ++i)
        copy(QByteArray("more ") + QByteArray::number(i));
    auto &view = show(300);
    auto &scrolling = view.unpinnedRows();
    EXPECT_EQ(scrolling.verticalScrollBar()->value(), 0);

    const auto target = history().unpinnedItems()[30];
    m_appState->setSelection(target->id());
    m_clock.advance(9ms);
    EXPECT_EQ(scrolling.verticalScrollBar()->value(), 0); // not before the 10 ms
    m_clock.advance(1ms);
    const int row = scrolling.listModel()->rowOf(target->id());
    const auto rect = scrolling.visualRect(scrolling.model()->index(row, 0));
    EXPECT_TRUE(scrolling.viewport()->rect().contains(rect));
    EXPECT_EQ(rect.bottom(), scrolling.viewport()->rect().bottom()); // just into view
    EXPECT_FALSE(m_appState->scrollTarget());

    // The selected row in the highlight colour at 80 %, over the background.
    const auto shot = view.grab().toImage();
    const QPoint inRow(2, scrolling.mapTo(&view, rect.center()).y());
    const auto highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    const auto background = shot.pixelColor(2, 2 * rowHeight + rowHeight / 2); // an unselected pinned row
    const auto shown = shot.pixelColor(inRow);
    EXPECT_NEAR(shown.red(), 0.8 * highlight.red() + 0.2 * background.red(), 2);
    EXPECT_NEAR(shown.green(), 0.8 * highlight.green() + 0.2 * background.green(), 2);
    EXPECT_NEAR(shown.blue(), 0.8 * highlight.blue() + 0.2 * background.blue(), 2);

    // A pinned row is always in view: selecting it scrolls nothing.
    const int scrolled = scrolling.verticalScrollBar()->value();
    m_appState->setSelection(history().pinnedItems().first()->id());
    m_clock.advance(10ms);
    EXPECT_EQ(scrolling.verticalScrollBar()->value(), scrolled);
}

namespace {

// The blank columns between the last two inked runs from the right of
// `area` in `image`: between a shortcut's key and the modifiers before it.
int gapBeforeTheLastGlyph(const QImage &image, const QRect &area)
{
    const auto background = image.pixelColor(area.right(), area.center().y());
    const auto inked = [&](int x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto pixel = image.pixelColor(x, y);
            if (std::abs(pixel.lightness() - background.lightness()) > 40)
                return true;
        }
        return false;
    };
    int x = area.right();
    while (x > area.left() && !inked(x))
        --x;
    while (x > area.left() && inked(x))
        --x;
    const int gapEnd = x;
    while (x > area.left() && !inked(x))
        --x;
    return gapEnd - x;
}

} // namespace

TEST_F(HistoryListViewTest, AShortcutHintReadsAsOneWord)
{
    auto &view = show();
    const auto &rows = view.unpinnedRows();
    const auto shot = view.grab().toImage();
    // The second unpinned row, unselected: its hint is Ctrl+2.
    const auto row = rows.visualRect(rows.model()->index(1, 0)).translated(rows.mapTo(&view, QPoint()));
    const QRect hint(row.right() - 80, row.top() + 2, 80, row.height() - 4);

    // The same words drawn by the font alone, as one string.
    QImage alone(hint.size(), QImage::Format_RGB32);
    alone.fill(shot.pixelColor(hint.right(), hint.center().y()));
    QPainter painter(&alone);
    painter.setFont(view.font());
    painter.setPen(view.palette().color(QPalette::Text));
    painter.drawText(alone.rect().adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter, u"Ctrl+2"_s);
    painter.end();

    const int gap = gapBeforeTheLastGlyph(shot, hint);
    EXPECT_GT(gap, 0) << "no hint found";
    EXPECT_LE(gap, gapBeforeTheLastGlyph(alone, alone.rect()) + 1) << "a gap between Ctrl+ and the key";
}

// A shown row is repainted when its item changes; one scrolled into view
// later is painted from what it holds then.
TEST_F(HistoryListViewTest, RowsShowTheirItemsChangesWhetherShownOrNot)
{
    for (int i = 0; i < 60; ++i)
        copy(QByteArray("more ") + QByteArray::number(i));
    auto &view = show(300);
    auto &scrolling = view.unpinnedRows();
    auto *model = scrolling.listModel();
    int repaints = 0;
    QObject::connect(model, &QAbstractItemModel::dataChanged, model, [&] { ++repaints; });

    const auto shown = history().unpinnedItems()[0];
    const auto hidden = history().unpinnedItems()[50];
    shown->item()->setTitle(u"shown renamed"_s);
    hidden->item()->setTitle(u"hidden renamed"_s);
    ASSERT_TRUE(test::waitFor([&] { return repaints > 0; }));
    EXPECT_EQ(model->row(model->rowOf(shown->id())).title, u"shown renamed"_s);

    m_appState->setSelection(hidden->id());
    m_clock.advance(10ms);
    EXPECT_EQ(model->row(model->rowOf(hidden->id())).title, u"hidden renamed"_s);
}

TEST_F(HistoryListViewTest, FooterRowsShowEveryShortcutTheyActOn)
{
    // Backspace has no character: its name stands for it.
    const struct {
        const char *title;
        std::optional<std::pair<QString, QString>> shown;
    } expected[] = {
        {"clear", std::pair{u"Ctrl+Alt+"_s, u"Backspace"_s}},
        {"clear_all", std::pair{u"Ctrl+Alt+Shift+"_s, u"Backspace"_s}},
        {"preferences", std::pair{u"Ctrl+"_s, u","_s}},
        {"about", std::nullopt},
        {"quit", std::nullopt},
    };
    for (const auto &e : expected) {
        const auto *item = m_appState->footer().item(QString::fromLatin1(e.title));
        ASSERT_TRUE(item) << e.title;
        std::optional<std::pair<QString, QString>> shown;
        for (const auto &shortcut : item->shortcuts()) {
            if (const auto text = ListItemDelegate::shortcutText(shortcut, m_mapper))
                shown = std::pair{text->modifiers, text->key};
        }
        EXPECT_EQ(shown, e.shown) << e.title;
    }
}

} // namespace
