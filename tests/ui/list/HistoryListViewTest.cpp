/*
 * Checks how the popup's history list is laid out and scrolled: where the pinned rows, the
 * scrolling rows and the footer stand, how high they are, and how a selection is brought into
 * view. Each test starts with three pinned and five unpinned texts and builds the view with show()
 * once its history and settings are ready. Delayed work runs on the fixture's fake clock, so a
 * test has to advance it, and often run the event loop too, before it reads a result.
 */
#include "ui/popup/list/HistoryListView.h"

#include "core/navigation/ModifierFlags.h"
#include "support/HistoryFixture.h"
#include "support/Wait.h"
#include "ui/popup/list/HistoryListModel.h"
#include "ui/popup/list/ListSeparator.h"
#include "ui/popup/list/RowListView.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int rowHeight = 22;
// The footer's divider and its five rows, which take 5 × 22 = 110 pixels.
constexpr int footerBlock = ListSeparator::height + 5 * rowHeight;

class HistoryListViewTest : public test::HistoryFixture {
protected:
    // Copies everything before pinning, because pin() finds an item by its title.
    void SetUp() override
    {
        // The heights expected below hold only when a line of text fits in a row. With a taller
        // font the test stops here, and its body does not run.
        ASSERT_LE(QFontMetricsF(QApplication::font()).height(), rowHeight);
        for (const char *text : {"p1", "p2", "p3", "u1", "u2", "u3", "u4", "u5"})
            copy(text);
        for (const auto &title : {u"p1"_s, u"p2"_s, u"p3"_s})
            pin(title);
    }

    // Builds a new view in place of an earlier one, and runs the event loop so that geometry can
    // be read on return.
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

    // Declared before m_view, so it is destroyed after the view that was built with it.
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
    // Three pinned, five scrolling and five footer rows make 13 × 22 = 286 pixels, plus the two
    // dividers.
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
    // The query matches p1 and u1, one row in each block.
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
    // With the view exactly as high as its contents, the scrolling rows have no spare room, so the
    // pins start right after 5 × 22 = 110 pixels and the divider.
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
    // 25 pixels, more than the 22 of a plain row, so the three pinned rows take 75.
    const int iconRow = 15 + 2 * 5;
    EXPECT_EQ(view.pinnedRows().height(), 3 * iconRow);
    EXPECT_EQ(popup().pinnedItemsHeight(), 3 * iconRow + ListSeparator::height);
    // The footer actions have no application.
    EXPECT_EQ(view.footerRows().height(), 5 * rowHeight);

    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::blue);
    copy({test::item({{PasteboardType::png(), test::pngBytes(image)}})});
    QCoreApplication::processEvents(); // the thumbnail is made
    // The thumbnail is waited for in real time, as advancing the fake clock is not what completes
    // it here. The new copy is the first unpinned item.
    ASSERT_TRUE(test::waitFor([&] { return !history().unpinnedItems().first()->thumbnailImage().isNull(); }));
    QCoreApplication::processEvents();
    // imageMaxHeight 40: the thumbnail is 80 × 40, its row 50 high.
    EXPECT_EQ(view.idealHeight(), 3 * iconRow + ListSeparator::height + 50 + 5 * iconRow + footerBlock);
}

TEST_F(HistoryListViewTest, KeepsTheKeyboardSelectionInView)
{
    for (int i = 0; i < 60; ++i)
        copy(QByteArray("more ") + QByteArray::number(i));
    auto &view = show(300);
    auto &scrolling = view.unpinnedRows();
    EXPECT_EQ(scrolling.verticalScrollBar()->value(), 0);

    // Thirty rows of 22 pixels precede this one, which puts it 660 pixels down, well outside a
    // view 300 high.
    const auto target = history().unpinnedItems()[30];
    m_appState->setSelection(target->id());
    m_clock.advance(9ms);
    EXPECT_EQ(scrolling.verticalScrollBar()->value(), 0); // not before the 10 ms
    m_clock.advance(1ms);
    const int row = scrolling.listModel()->rowOf(target->id());
    const auto rect = scrolling.visualRect(scrolling.model()->index(row, 0));
    EXPECT_TRUE(scrolling.viewport()->rect().contains(rect));
    EXPECT_EQ(rect.bottom(), scrolling.viewport()->rect().bottom()); // just into view
    // The request is cleared once the list has acted on it.
    EXPECT_FALSE(m_appState->scrollTarget());

    // The selected row in the highlight colour at 80 %, over the background.
    const auto shot = view.grab().toImage();
    // The row's centre is translated from the list's coordinates to those of the whole view, which
    // the screenshot uses.
    const QPoint inRow(2, scrolling.mapTo(&view, rect.center()).y());
    const auto highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    const auto background = shot.pixelColor(2, 2 * rowHeight + rowHeight / 2); // an unselected pinned row
    const auto shown = shot.pixelColor(inRow);
    // For example, a highlight channel of 200 over a background of 255 gives 160 + 51 = 211. The
    // tolerance of 2 absorbs rounding.
    EXPECT_NEAR(shown.red(), 0.8 * highlight.red() + 0.2 * background.red(), 2);
    EXPECT_NEAR(shown.green(), 0.8 * highlight.green() + 0.2 * background.green(), 2);
    EXPECT_NEAR(shown.blue(), 0.8 * highlight.blue() + 0.2 * background.blue(), 2);

    // A pinned row is always in view: selecting it scrolls nothing.
    const int scrolled = scrolling.verticalScrollBar()->value();
    m_appState->setSelection(history().pinnedItems().first()->id());
    // The same 10 ms that moved the list above, so an unchanged position is not just a scroll
    // still to come.
    m_clock.advance(10ms);
    EXPECT_EQ(scrolling.verticalScrollBar()->value(), scrolled);
}

} // namespace
