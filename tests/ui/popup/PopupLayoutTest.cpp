// The popup's numbers: the bars' paddings and hints, the height sum, where
// the panel opens, and how it remembers its size and place; and when losing
// the keyboard closes it. Offscreen, with the model as the program wires it.
#include "core/i18n/Translations.h"
#include "platform/fake/FakeCompositor.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeWindowFocus.h"
#include "support/HistoryFixture.h"
#include "support/Wait.h"
#include "ui/popup/ContentView.h"
#include "ui/popup/FloatingPanel.h"
#include "ui/popup/FooterView.h"
#include "ui/popup/HeaderView.h"
#include "ui/popup/SearchFieldView.h"
#include "ui/popup/list/HistoryListView.h"
#include "ui/popup/list/RowListView.h"

#include <QApplication>
#include <QLineEdit>
#include <QWindow>

namespace {

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class PopupLayoutTest : public test::HistoryFixture {
protected:
    PopupLayoutTest()
    {
        static const bool translated = (installTranslations(), true);
        Q_UNUSED(translated)
        m_screens.setScreens({{QRectF(0, 0, 1000, 800), QRectF(0, 0, 1000, 800)}});
        m_screens.setPointerPosition(QPointF(300, 200));
        m_content = new ContentView(*m_appState, defaults(), m_mapper);
        m_panel = std::make_unique<FloatingPanel>(FloatingPanel::Services{defaults(), m_screens, m_focus, m_compositor},
            m_content, [this] { m_appState->popup().reset(); });
        m_appState->popup().setPanel(m_panel.get());
        QCoreApplication::processEvents(); // the resize requests of the construction
    }
    ~PopupLayoutTest() override { m_appState->popup().setPanel(nullptr); }

    HeaderView &header() { return *m_content->header(); }
    FooterView &footer() { return *m_content->footer(); }
    void type(const QString &query)
    {
        history().setSearchQuery(query);
        m_clock.advance(300ms); // the search runs after its quiet time
    }

    FakeScreens m_screens;
    FakeWindowFocus m_focus;
    FakeCompositor m_compositor;
    ContentView *m_content = nullptr;
    std::unique_ptr<FloatingPanel> m_panel;
};

TEST_F(PopupLayoutTest, HeaderPaddingAndFooterHintFollowTheSearch)
{
    // Typing searches whatever the settings say; no chord is promised.
    const auto idle = u"Type to search"_s;
    const auto searching = u"Press Enter to copy, Alt+Enter to paste, hold Alt for shortcuts"_s;
    struct Case {
        bool showSearch;
        SearchVisibility visibility;
        QString query;
        int padding;
        QString hint;
    };
    const Case cases[] = {
        {true, SearchVisibility::always, {}, 5, searching},
        {true, SearchVisibility::duringSearch, {}, 2, idle},
        {true, SearchVisibility::duringSearch, u"a"_s, 5, searching},
        // The field stays and takes typing; only the padding and hint change.
        {false, SearchVisibility::always, u"a"_s, 2, idle},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.query.toStdString() + (row.showSearch ? " shown" : " hidden"));
        (void)defaults().setValue(Keys::showSearch, row.showSearch);
        (void)defaults().setValue(Keys::searchVisibility, row.visibility);
        type(row.query);
        ASSERT_TRUE(test::waitFor([&] { return header().bottomPadding() == row.padding; }, 2000))
            << header().bottomPadding();
        EXPECT_EQ(header().targetHeight(), SearchFieldView::height + row.padding);
        EXPECT_EQ(footer().hint(), row.hint);
        EXPECT_EQ(header().searchField()->field()->text(), row.query);
        EXPECT_EQ(header().searchField()->isClearButtonShown(), !row.query.isEmpty());
    }
}

TEST_F(PopupLayoutTest, OpensAtThePointerAndGrowsFromItsTopEdgeUpToTheStoredSize)
{
    (void)defaults().setValue(Keys::windowSize, QSizeF(450, 400));
    auto &popup = m_appState->popup();
    popup.open(1000, PopupPosition::cursor);
    EXPECT_EQ(m_panel->geometry(), QRect(300, 200, 450, 400));

    // Bars, list, pinned block and the padding above and below.
    popup.setPinnedItemsHeight(40);
    popup.resize(150);
    const double sum = header().targetHeight() + 150 + 40 + footer().sizeHint().height() + 2 * Popup::verticalPadding;
    EXPECT_DOUBLE_EQ(popup.height(), sum);
    ASSERT_TRUE(test::waitFor([&] { return m_panel->height() == int(sum); }, 3000)) << m_panel->height();
    EXPECT_EQ(m_panel->geometry().topLeft(), QPoint(300, 200));

    popup.resize(1000);
    ASSERT_TRUE(test::waitFor([&] { return m_panel->height() == 400; }, 3000)) << m_panel->height();
    EXPECT_EQ(m_panel->y(), 200);

    // An empty list still shows both bars.
    popup.setPinnedItemsHeight(0);
    popup.resize(0);
    const int bars = header().targetHeight() + footer().sizeHint().height() + 2 * int(Popup::verticalPadding);
    EXPECT_TRUE(test::waitFor([&] { return m_panel->height() == bars; }, 3000)) << m_panel->height();
}

TEST_F(PopupLayoutTest, ShortListsKeepEveryFooterRowAndTheHintInside)
{
    // The scrolling block asks for room of its own when it has few rows; the
    // window, sized from the rows, then cut off the footer from below.
    auto &popup = m_appState->popup();
    for (int rows = 0; rows <= 4; ++rows) {
        SCOPED_TRACE(rows);
        if (rows > 0)
            copy(QByteArray("row ") + QByteArray::number(rows));
        popup.open(popup.height(), PopupPosition::cursor);
        popup.requestResize();
        ASSERT_TRUE(test::waitFor(
            [&] {
                m_clock.advance(10ms); // the list's wait before it measures
                return !popup.needsResize() && m_panel->height() == int(popup.height());
            },
            3000))
            << m_panel->height() << " for " << popup.height();
        auto &footerRows = m_content->list()->footerRows();
        const QRect lastAction = footerRows.visualRect(footerRows.model()->index(4, 0));
        const int lastActionBottom = footerRows.viewport()->mapTo(m_panel.get(), lastAction.bottomLeft()).y();
        const int hintBottom = footer().mapTo(m_panel.get(), QPoint(0, footer().height() - 1)).y();
        EXPECT_LT(lastActionBottom, hintBottom);
        EXPECT_EQ(footer().height(), footer().sizeHint().height());
        EXPECT_LE(hintBottom, m_panel->height() - 1 - int(Popup::verticalPadding));
        m_panel->close();
    }
}

TEST_F(PopupLayoutTest, RemembersItsSizeAndPlaceAsFractionsOfTheVisibleFrame)
{
    // Left with its top edge at the top of a 1000-wide visible frame, centred at 450.
    m_panel->setGeometry(250, 0, 400, 300);
    m_panel->saveWindowFrame(m_panel->geometry());
    EXPECT_EQ(defaults().value(Keys::windowSize), QSizeF(400, 300));
    EXPECT_EQ(defaults().value(Keys::windowPosition), QPointF(0.45, 1.0));

    // And it opens there again.
    m_panel->open(300, PopupPosition::lastPosition);
    EXPECT_EQ(m_panel->geometry(), QRect(250, 0, 400, 300));

    EXPECT_TRUE(m_panel->isMovable());
    (void)defaults().setValue(Keys::popupPosition, PopupPosition::statusItem);
    EXPECT_FALSE(m_panel->isMovable());
}

TEST_F(PopupLayoutTest, TranslucentWhileACompositorRuns)
{
    // A compositor started or stopped after the program: the next opening
    // follows it, with a window made for it (translucency needs an alpha
    // channel from the start).
    for (const bool compositing : {false, true, true, false}) {
        SCOPED_TRACE(compositing);
        m_compositor.setCompositing(compositing);
        m_panel->open(300, PopupPosition::cursor);
        EXPECT_EQ(m_panel->isTranslucent(), compositing);
        EXPECT_EQ(m_panel->testAttribute(Qt::WA_TranslucentBackground), compositing);
        ASSERT_TRUE(m_panel->windowHandle());
        EXPECT_EQ(m_panel->windowHandle()->requestedFormat().hasAlpha(), compositing);
        EXPECT_TRUE(m_panel->isVisible());
        m_panel->close();
    }
}

TEST_F(PopupLayoutTest, OnlyAKeyboardThatWentElsewhereClosesIt)
{
    // Qt deactivates a window a moment after the keyboard left it: opened
    // again meanwhile, the panel hears of its earlier closing only once it has
    // the keyboard back. The window system's own answer decides.
    const WindowId elsewhere = 42;
    for (const bool keyboardStaysOurs : {true, false}) {
        SCOPED_TRACE(keyboardStaysOurs ? "deactivated late" : "keyboard gone");
        m_panel->open(300, PopupPosition::cursor);
        m_focus.setActiveWindow(WindowId(m_panel->winId()));
        QApplication::setActiveWindow(m_panel.get());
        ASSERT_TRUE(m_panel->isKeyWindow());

        if (!keyboardStaysOurs)
            m_focus.setActiveWindow(elsewhere);
        QApplication::setActiveWindow(nullptr);
        EXPECT_EQ(m_panel->isPresented(), keyboardStaysOurs);
        EXPECT_EQ(m_panel->isVisible(), keyboardStaysOurs);
        if (keyboardStaysOurs) {
            // Qt is told again, and the panel stays the key window throughout.
            EXPECT_TRUE(test::waitFor([&] { return QApplication::activeWindow() == m_panel.get(); }, 3000));
            EXPECT_TRUE(m_panel->isKeyWindow());
            m_panel->close();
        }
        EXPECT_FALSE(m_panel->isKeyWindow());
    }
}

} // namespace
