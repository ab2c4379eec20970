#include "core/popup/KeyHandlingView.h"
#include "core/popup/PopupPanel.h"
#include "platform/fake/FakeHotkeyService.h"
#include "platform/fake/FakeKeyboardSimulator.h"
#include "support/HistoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The window the controller drives, as far as the controller can tell.
class FakePanel final : public PopupPanel {
public:
    bool isPresented() const override { return m_presented; }
    void open(double height, PopupPosition position) override
    {
        m_presented = true;
        m_opened.append({height, position});
    }
    void close() override
    {
        m_presented = false;
        ++m_closes;
        if (m_onClose)
            m_onClose();
    }
    void verticallyResize(double height) override { m_heights << height; }

    bool m_presented = false;
    QList<std::pair<double, PopupPosition>> m_opened;
    int m_closes = 0;
    QList<double> m_heights;
    std::function<void()> m_onClose;
};

const auto superShift = EventModifierFlags(EventModifier::super) | EventModifier::shift;

class PopupModelTest : public test::HistoryFixture {
protected:
    PopupModelTest()
    {
        auto &popup = m_appState->popup();
        popup.setPanel(&m_panel);
        popup.setHotkeyService(&m_hotkeys);
        popup.setHeldModifiers([this] { return m_held; });
        m_panel.m_onClose = [&popup] { popup.reset(); };
        for (const char *text : {"c", "b", "a"})
            copy(text);
    }
    ~PopupModelTest() override { m_appState->popup().setPanel(nullptr); }

    Popup &popup() { return m_appState->popup(); }
    QString selectedTitle()
    {
        const auto &selected = history().selectedItem();
        if (selected)
            return selected->title();
        return m_appState->footer().selectedItem() ? m_appState->footer().selectedItem()->title() : QString();
    }
    // The user holds Super+Shift and presses C (the default "popup" hotkey).
    void pressHotkey()
    {
        m_held = superShift;
        if (popup().isClosed() || m_hotkeys.isEnabled(u"popup"_s))
            m_hotkeys.press(u"popup"_s);
        else
            popup().handleKeyDown(KeyEvent{Qt::Key_C, X11KeyCode::c, superShift});
    }
    void releaseModifiers()
    {
        m_held = {};
        popup().handleFlagsChanged({});
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    FakePanel m_panel;
    FakeHotkeyService m_hotkeys;
    EventModifierFlags m_held;
};

TEST_F(PopupModelTest, TheHotkeyOpensTogglesCyclesAndChooses)
{
    EXPECT_EQ(m_hotkeys.shortcut(u"popup"_s), (HotkeyShortcut{X11KeyCode::c, superShift}));
    EXPECT_FALSE(m_hotkeys.isEnabled(u"pin"_s));

    // Open, release: the popup stays; press again: it closes.
    pressHotkey();
    EXPECT_FALSE(popup().isClosed());
    EXPECT_EQ(popup().state(), Popup::State::opening);
    EXPECT_FALSE(m_hotkeys.isEnabled(u"popup"_s)); // its key now reaches the panel
    releaseModifiers();
    EXPECT_EQ(popup().state(), Popup::State::toggle);
    pressHotkey();
    EXPECT_TRUE(popup().isClosed());
    EXPECT_TRUE(m_hotkeys.isEnabled(u"popup"_s));
    EXPECT_TRUE(m_pasteboard.writes().isEmpty());

    // Hold the modifiers and press C three times: two steps, then releasing chooses.
    m_appState->setSelection(history().items().first()->id());
    pressHotkey();
    pressHotkey();
    pressHotkey();
    EXPECT_EQ(popup().state(), Popup::State::cycle);
    EXPECT_EQ(selectedTitle(), u"c"_s);
    releaseModifiers();
    settle();
    EXPECT_TRUE(popup().isClosed());
    ASSERT_EQ(m_pasteboard.writes().size(), 1);
    EXPECT_EQ(m_pasteboard.writes()[0][0].entry(PasteboardType::string())->data, QByteArray("c"));
}

TEST_F(PopupModelTest, AQuickTapIsNeverTakenForAHeldHotkey)
{
    // The tap is over by the time the panel has the keyboard, and the panel
    // never sees the release.
    m_held = {};
    m_hotkeys.press(u"popup"_s);
    EXPECT_FALSE(popup().isClosed());
    EXPECT_EQ(popup().state(), Popup::State::toggle);

    // Tapped again: it closes, and nothing is chosen.
    popup().handleKeyDown(KeyEvent{Qt::Key_C, X11KeyCode::c, superShift});
    popup().handleFlagsChanged({});
    settle();
    EXPECT_TRUE(popup().isClosed());
    EXPECT_TRUE(m_pasteboard.writes().isEmpty());
}

TEST_F(PopupModelTest, AReleaseThePanelNeverHeardMakesTheHotkeysKeyTyping)
{
    // The modifiers were let go while another window or the window manager
    // had the keyboard: the next C comes without them, and is a letter.
    for (const int steps : {0, 2}) {
        SCOPED_TRACE(steps);
        m_held = superShift;
        m_hotkeys.press(u"popup"_s);
        for (int step = 0; step < steps; ++step)
            popup().handleKeyDown(KeyEvent{Qt::Key_C, X11KeyCode::c, superShift});
        const auto before = selectedTitle();
        m_held = {};
        EXPECT_FALSE(popup().handleKeyDown(KeyEvent{Qt::Key_C, X11KeyCode::c, {}}));
        EXPECT_EQ(popup().state(), Popup::State::toggle);
        EXPECT_EQ(selectedTitle(), before);
        popup().handleFlagsChanged({});
        settle();
        EXPECT_FALSE(popup().isClosed()) << "nothing was chosen";
        EXPECT_TRUE(m_pasteboard.writes().isEmpty());
        popup().close();
    }
}

TEST_F(PopupModelTest, AFooterActionThatDestroysDataRunsOnlyWhereTheUserMovedOnPurpose)
{
    KeyHandlingView keys(*m_appState, defaults(), m_mapper, m_clock);
    (void)defaults().setValue(Keys::suppressClearAlert, true);
    auto &clear = *m_appState->footer().item(u"clear");
    const KeyEvent down{Qt::Key_Down, 116, {}};
    const KeyEvent up{Qt::Key_Up, 111, {}};
    const KeyEvent enter{Qt::Key_Return, 36, {}};

    // A step of the held hotkey onto Clear, and a deletion moving on from the
    // last row onto it: Return does nothing.
    m_appState->setSelection(history().items().last()->id());
    m_appState->highlightNext(true);
    ASSERT_EQ(selectedTitle(), u"clear"_s);
    keys.handle(enter);
    m_appState->setSelection(history().items().last()->id());
    keys.handle(KeyEvent{Qt::Key_Backspace, X11KeyCode::backSpace, EventModifier::alt});
    ASSERT_EQ(selectedTitle(), u"clear"_s);
    keys.handle(enter);
    m_clock.advance(1s);
    EXPECT_EQ(history().items().size(), 2);

    // Away and back with the arrows: now it is the user's choice.
    keys.handle(down);
    keys.handle(up);
    ASSERT_EQ(selectedTitle(), u"clear"_s);
    keys.handle(enter);
    m_clock.advance(1s);
    EXPECT_TRUE(history().items().isEmpty());
    EXPECT_FALSE(clear.showConfirmation());
}

TEST_F(PopupModelTest, ResizesToTheListAndItsPadding)
{
    popup().setPinnedItemsHeight(40);
    popup().setNeedsResize(true);
    popup().resize(200);
    EXPECT_EQ(popup().height(), 250);
    EXPECT_EQ(m_panel.m_heights, QList<double>{250});
    EXPECT_FALSE(popup().needsResize());
    popup().setPanel(nullptr);
    EXPECT_TRUE(popup().isClosed()); // without a window the popup counts as closed
}

TEST_F(PopupModelTest, FollowsWhatTheHistoryDid)
{
    auto open = [this] {
        if (popup().isClosed()) {
            pressHotkey();
            releaseModifiers();
        }
        ASSERT_FALSE(popup().isClosed());
    };
    // A chosen item: the popup is gone before the item reaches the clipboard,
    // so that a paste goes to the window the popup covered.
    open();
    qsizetype writesWhenClosed = -1;
    m_panel.m_onClose = [this, &writesWhenClosed] {
        writesWhenClosed = m_pasteboard.writes().size();
        popup().reset();
    };
    history().select(history().items().first());
    EXPECT_EQ(writesWhenClosed, 0);
    EXPECT_EQ(m_pasteboard.writes().size(), 1);
    m_panel.m_onClose = [this] { popup().reset(); };

    // Rows added or removed ask for a new height once the event loop runs;
    // a clear also closes the popup.
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"copy", [this] { copy("d"); }},
        {"delete", [this] { history().deleteItem(history().items().first()); }},
        {"clear", [this] { history().clear(); }},
    };
    for (const auto &[name, change] : changes) {
        open();
        popup().setNeedsResize(false);
        change();
        EXPECT_FALSE(popup().needsResize()) << name;
        settle();
        EXPECT_TRUE(popup().needsResize()) << name;
        EXPECT_EQ(popup().isClosed(), std::string_view(name) == "clear") << name;
    }

    // A search highlights its first match; emptied, the newest copy.
    for (const char *text : {"one", "two"})
        copy(text);
    history().setSearchQuery(u"n"_s);
    m_clock.advance(1s);
    EXPECT_EQ(selectedTitle(), u"one"_s);
    history().setSearchQuery(QString());
    m_clock.advance(1s);
    EXPECT_EQ(selectedTitle(), u"two"_s);
}

TEST_F(PopupModelTest, SelectionMovesAcrossItemsAndFooter)
{
    const auto items = history().items();
    const auto footer = m_appState->footer().items();

    m_appState->highlightNext(); // nothing selected: the first footer item
    EXPECT_EQ(m_appState->selection(), footer.first()->id());
    m_appState->highlightPrevious(); // from the first footer item back to the last item
    EXPECT_EQ(selectedTitle(), u"c"_s);
    m_appState->highlightLast(); // on the last item: into the footer
    EXPECT_EQ(m_appState->selection(), footer.first()->id());
    m_appState->highlightLast();
    EXPECT_EQ(m_appState->selection(), footer.last()->id());
    m_appState->highlightNext(false);
    EXPECT_EQ(m_appState->selection(), footer.last()->id());
    m_appState->highlightNext(true); // cycling wraps to the first item
    EXPECT_EQ(selectedTitle(), u"a"_s);
    m_appState->highlightPrevious(); // no wrap upwards
    EXPECT_EQ(selectedTitle(), u"a"_s);

    // An id of neither list clears both but is kept.
    const auto stranger = QUuid::createUuid();
    m_appState->setSelection(stranger);
    EXPECT_FALSE(history().selectedItem());
    EXPECT_FALSE(m_appState->footer().selectedItem());
    EXPECT_EQ(m_appState->selection(), stranger);
    EXPECT_EQ(m_appState->scrollTarget(), stranger);

    // With the footer hidden (showFooter off), the last item is the end:
    // stepping stays there, cycling wraps to the first.
    (void)defaults().setValue(Keys::showFooter, false);
    EXPECT_FALSE(std::any_of(footer.begin(), footer.end(), [](auto *item) { return item->isVisible(); }));
    m_appState->setSelection(items.last()->id());
    m_appState->highlightNext(false);
    EXPECT_EQ(selectedTitle(), u"c"_s);
    m_appState->highlightNext(true);
    EXPECT_EQ(selectedTitle(), u"a"_s);
}

TEST_F(PopupModelTest, HoverWaitsForTheKeyboardToStop)
{
    const auto items = history().items();
    m_appState->setSelection(items[0]->id());
    m_appState->setHoverSelectionWhileKeyboardNavigating(items[2]->id());
    EXPECT_EQ(selectedTitle(), u"a"_s);
    m_appState->setKeyboardNavigating(false); // the mouse moved
    EXPECT_EQ(selectedTitle(), u"c"_s);
    EXPECT_EQ(m_appState->scrollTarget(), items[2]->id());
}

TEST_F(PopupModelTest, SelectWithNothingSelectedCopiesTheSearchText)
{
    history().setSearchQuery(u"typed text"_s);
    m_appState->setSelection(std::nullopt);
    m_appState->select();
    EXPECT_EQ(firstTitle(), u"typed text"_s);
    EXPECT_EQ(history().searchQuery(), QString());
    EXPECT_FALSE(popup().isClosed() && !m_panel.m_opened.isEmpty()); // the popup stays
}

// Return pressed before the search has caught up with the typing acts on
// what was typed: a match, or the text itself when nothing matches, never
// the row selected before the search hid it.
TEST_F(PopupModelTest, ReturnRightAfterTypingActsOnWhatWasTyped)
{
    const struct {
        QString typed;
        QString chosen;
    } cases[] = {{u"b"_s, u"b"_s}, {u"no such copy"_s, u"no such copy"_s}};
    for (const auto &[typed, chosen] : cases) {
        SCOPED_TRACE(typed.toStdString());
        history().setSearchQuery(QString());
        m_clock.advance(1s);
        m_appState->highlightFirst();
        ASSERT_EQ(selectedTitle(), u"a"_s);
        history().setSearchQuery(typed); // no time passes: the search still waits
        m_appState->select();
        ASSERT_FALSE(m_pasteboard.writes().isEmpty());
        const auto &written = m_pasteboard.writes().last();
        ASSERT_FALSE(written.isEmpty());
        const auto *text = written.first().entry(PasteboardType::string());
        ASSERT_TRUE(text);
        EXPECT_EQ(QString::fromUtf8(text->data.value_or(QByteArray())), chosen);
        history().setSearchQuery(QString());
        m_clock.advance(1s);
        copy("a"); // the newest again, for the next case
    }
}

TEST_F(PopupModelTest, MenuIconTextAndSearchVisibility)
{
    copy("a text of thirty characters!!!");
    EXPECT_EQ(m_appState->menuIconText(), u"a text of thirty char"_s);
    copy("two\nlines");
    EXPECT_EQ(m_appState->menuIconText(), u"twolines"_s);
    history().clear();
    EXPECT_EQ(m_appState->menuIconText(), QString());

    EXPECT_TRUE(m_appState->searchVisible());
    ASSERT_TRUE(defaults().setValue(Keys::searchVisibility, SearchVisibility::duringSearch).ok());
    EXPECT_FALSE(m_appState->searchVisible());
    history().setSearchQuery(u"x"_s);
    EXPECT_TRUE(m_appState->searchVisible());
    ASSERT_TRUE(defaults().setValue(Keys::showSearch, false).ok());
    EXPECT_FALSE(m_appState->searchVisible());
}

TEST_F(PopupModelTest, KeysEditTheSearchAndActOnTheSelection)
{
    KeyHandlingView keys(*m_appState, defaults(), m_mapper, m_clock);
    using Result = KeyHandlingView::Result;
    const auto super = EventModifierFlags(EventModifier::super);
    const auto alt = EventModifierFlags(EventModifier::alt);

    history().setSearchQuery(u"one  two   three"_s);
    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_W, 25, super}), Result::handled);
    EXPECT_EQ(history().searchQuery(), u"one two "_s);
    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_H, 43, super}), Result::handled);
    EXPECT_EQ(history().searchQuery(), u"one two"_s);
    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_U, 30, super}), Result::handled);
    EXPECT_EQ(history().searchQuery(), QString());
    m_clock.advance(1s);

    // A plain key is typing; with an action modifier a digit picks its item after 50 ms.
    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_2, 11, {}}), Result::ignored);
    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_2, 11, alt}), Result::handled);
    EXPECT_EQ(selectedTitle(), u"b"_s);
    EXPECT_TRUE(m_pasteboard.writes().isEmpty());
    m_clock.advance(50ms);
    EXPECT_EQ(m_pasteboard.writes().size(), 1);

    // What is done follows the modifiers still held 50 ms later: Alt let go
    // in that moment copies, Alt pressed meanwhile pastes.
    FakeKeyboardSimulator keyboard;
    m_clipboard->setServices({&m_notifier, &m_mapper, &keyboard, nullptr});
    keys.setHeldModifiers([&keyboard] { return keyboard.heldModifiers(); });
    ASSERT_EQ(keys.handle(KeyEvent{Qt::Key_1, 10, alt}), Result::handled);
    m_clock.advance(50ms);
    EXPECT_TRUE(keyboard.posted().isEmpty());
    ASSERT_EQ(keys.handle(KeyEvent{Qt::Key_1, 10, EventModifier::ctrl}), Result::handled);
    keyboard.setHeldModifiers(alt);
    keyboard.setReleaseWhileWaiting(true);
    m_clock.advance(50ms);
    EXPECT_EQ(keyboard.posted().size(), 1);
    m_clipboard->setServices({&m_notifier, &m_mapper, nullptr, nullptr});

    // Alt+BackSpace deletes the selection and moves on.
    m_appState->setSelection(history().items().first()->id());
    const auto deleted = history().items().first()->title();
    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_Backspace, X11KeyCode::backSpace, alt}), Result::handled);
    EXPECT_FALSE(titles(history().items()).contains(deleted));
    EXPECT_TRUE(history().selectedItem());

    // The clear chord asks first (the footer's question), unless suppressed.
    const auto ctrlAlt = EventModifierFlags(EventModifier::ctrl) | EventModifier::alt;
    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_Backspace, X11KeyCode::backSpace, ctrlAlt}), Result::handled);
    EXPECT_TRUE(m_appState->footer().item(u"clear")->showConfirmation());
    EXPECT_FALSE(history().items().isEmpty());

    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_Q, 24, EventModifier::ctrl}), Result::ignored);
    EXPECT_EQ(keys.handle(KeyEvent{Qt::Key_Escape, 9, {}}), Result::handled);
}

} // namespace
