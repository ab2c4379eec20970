/*
 * Checks the row of commands below the popup: their texts and shortcuts, how they are run, when
 * they ask first, and how the selection moves. The footer gets actions that only note their name
 * in m_ran, and a scheduler whose time the tests move by hand. A command goes in by selection or
 * by chord; it then runs at once, is put off until the current event is over, or opens its
 * question, and the tests tell these apart by reading m_ran before and after advancing the
 * scheduler. Whether a clear asks comes from a setting that the tests switch through Defaults.
 */
#include "core/popup/Footer.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "support/FakeScheduler.h"
#include "support/TemporaryHome.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr EventModifierFlags shift{EventModifier::shift};
constexpr EventModifierFlags alt{EventModifier::alt};
constexpr EventModifierFlags ctrl{EventModifier::ctrl};

class FooterTest : public testing::Test {
protected:
    test::TemporaryHome m_home;
    Defaults m_defaults{m_home.configHome() + u"/Pastiva"_s};
    test::FakeScheduler m_scheduler;
    QStringList m_ran;
    // The names noted here equal the titles of the items, which lets the tests compare m_ran
    // directly with the title they ran.
    Footer m_footer{m_defaults,
        {.clear = [this] { m_ran << u"clear"_s; },
            .clearAll = [this] { m_ran << u"clear_all"_s; },
            .openPreferences = [this] { m_ran << u"preferences"_s; },
            .openAbout = [this] { m_ran << u"about"_s; },
            .quit = [this] { m_ran << u"quit"_s; }},
        m_scheduler};

    // ASSERT macros return without a value, so this helper has to be void. A failure ends the
    // helper, not the test that called it.
    void suppressClearAlert(bool suppress)
    {
        ASSERT_TRUE(m_defaults.setValue(Keys::suppressClearAlert, suppress).ok());
    }
    // What ran once the key press that asked is handled.
    QStringList ranAfterTheEvent()
    {
        // Advancing by zero runs what was put off until after the current event without letting
        // any time pass.
        m_scheduler.advance(0ms);
        // The record is emptied as it is read, so a later check sees just what ran since this one.
        return std::exchange(m_ran, {});
    }
};

TEST_F(FooterTest, HoldsTheFiveItemsInOrder)
{
    // Each clear says what it removes; only shortcuts the popup acts on are shown.
    const FooterItem::Confirmation clearQuestion{u"Clear the clipboard history?"_s,
        u"Every item that is not pinned is removed. This cannot be undone."_s, u"&Clear"_s, u"Cancel"_s};
    const FooterItem::Confirmation clearAllQuestion{u"Clear the whole clipboard history?"_s,
        u"Every item is removed, pinned items too. This cannot be undone."_s, u"&Clear all"_s, u"Cancel"_s};
    const struct {
        QString title;
        QString label;
        std::optional<std::pair<Qt::Key, EventModifierFlags>> shortcut;
        std::optional<QString> help;
        std::optional<FooterItem::Confirmation> question;
    } expected[] = {
        {u"clear"_s, u"Clear"_s, std::pair{Qt::Key_Backspace, ctrl | alt}, u"Clear the history, keeping pinned items"_s,
            clearQuestion},
        {u"clear_all"_s, u"Clear all"_s, std::pair{Qt::Key_Backspace, ctrl | alt | shift},
            u"Clear the history, pinned items too"_s, clearAllQuestion},
        {u"preferences"_s, u"Preferences…"_s, std::pair{Qt::Key_Comma, ctrl}, std::nullopt, std::nullopt},
        {u"about"_s, u"About Pastiva"_s, std::nullopt, u"Show the version and the authors"_s, std::nullopt},
        {u"quit"_s, u"Quit"_s, std::nullopt, u"Quit Pastiva"_s, std::nullopt},
    };
    const auto &items = m_footer.items();
    // Ends the test on a mismatch, because the loop uses one index for the items and for the five
    // expected rows.
    ASSERT_EQ(items.size(), 5);
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto &item = *items[i];
        const auto &e = expected[i];
        SCOPED_TRACE(e.title.toStdString());
        EXPECT_EQ(item.title(), e.title);
        EXPECT_EQ(item.label(), e.label);
        EXPECT_TRUE(item.isVisible());
        EXPECT_FALSE(item.isSelected());
        EXPECT_EQ(item.help(), e.help);
        // Has to stop the test when it fails: the lines below read the first shortcut.
        ASSERT_EQ(item.shortcuts().size(), e.shortcut ? 1 : 0);
        if (e.shortcut) {
            EXPECT_EQ(item.shortcuts()[0].key, e.shortcut->first);
            EXPECT_EQ(item.shortcuts()[0].modifierFlags, e.shortcut->second);
        }
        EXPECT_EQ(item.confirmation(), e.question);
        // Three things go together: an item with a question also has a switch to stop asking, and
        // it counts as destroying data. The two clears have all of them, the other three items
        // none.
        EXPECT_EQ(item.suppressConfirmation().has_value(), e.question.has_value());
        EXPECT_EQ(item.destroysData(), e.question.has_value());
        ids << item.id();
    }
    EXPECT_EQ(ids.size(), 5);
    EXPECT_FALSE(ids.contains(QUuid()));
    // Lookup is by the internal title, not the label, and gives the very object held in the list;
    // an unknown title gives null.
    EXPECT_EQ(m_footer.item(u"clear_all"), items[1]);
    EXPECT_EQ(m_footer.item(u"nothing"), nullptr);
}

TEST_F(FooterTest, ClearRunsOrAsksAsTheSettingSays)
{
    // The two ways to a command: picking its item in the footer, or pressing its shortcut, which
    // passes just the title.
    enum class Path { selection, chord };
    const struct {
        QString title;
        Path path;
        bool suppress;
    } cases[] = {
        {u"clear"_s, Path::selection, true},
        {u"clear"_s, Path::chord, true},
        {u"clear_all"_s, Path::selection, true},
        {u"clear_all"_s, Path::chord, true},
        {u"clear"_s, Path::selection, false},
        {u"clear"_s, Path::chord, false},
        {u"clear_all"_s, Path::chord, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString() + (c.path == Path::chord ? " by chord" : " by selection")
            + (c.suppress ? ", suppressed" : ", asking"));
        suppressClearAlert(c.suppress);
        auto &item = *m_footer.item(c.title);
        // One footer serves all rows, and a row that asked leaves its question open. Closing it
        // first makes the last check speak for this row alone.
        item.setShowConfirmation(false);
        if (c.path == Path::chord)
            EXPECT_TRUE(m_footer.runFromChord(c.title));
        else
            m_footer.runFromSelection(item);
        EXPECT_TRUE(m_ran.isEmpty()) << "clearing waits until the key press is handled";
        // Suppressed, the clear runs now; otherwise nothing runs, even after the event, and the
        // open question is the only effect.
        EXPECT_EQ(ranAfterTheEvent(), c.suppress ? QStringList{c.title} : QStringList{});
        EXPECT_EQ(item.showConfirmation(), !c.suppress);
    }
}

TEST_F(FooterTest, AnsweringTheQuestionRunsTheClearOnlyWhenConfirmed)
{
    // The setting is left at its default here, under which clearing asks.
    auto &clear = *m_footer.item(u"clear");
    m_footer.runFromSelection(clear);
    ASSERT_TRUE(clear.showConfirmation());
    clear.answerConfirmation(false);
    EXPECT_FALSE(clear.showConfirmation());
    // Advancing the scheduler also rules out a clear that was merely put off by the refusal.
    EXPECT_EQ(ranAfterTheEvent(), QStringList{});

    m_footer.runFromSelection(clear);
    clear.answerConfirmation(true);
    EXPECT_FALSE(clear.showConfirmation());
    // The answer closes the question and the clear runs once. This check does not tell whether it
    // ran at once or after the event.
    EXPECT_EQ(ranAfterTheEvent(), QStringList{u"clear"_s});
}

TEST_F(FooterTest, TheOtherItemsRunWithoutAsking)
{
    const struct {
        QString title;
        bool deferred;
    } cases[] = {
        {u"preferences"_s, true},
        {u"about"_s, false},
        {u"quit"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        auto &item = *m_footer.item(c.title);
        m_footer.runFromSelection(item);
        // Read without emptying it, so an action that ran at once is still there for the next
        // line, while a deferred one shows up only after the scheduler advances.
        EXPECT_EQ(m_ran, c.deferred ? QStringList{} : QStringList{c.title});
        EXPECT_EQ(ranAfterTheEvent(), QStringList{c.title});
        EXPECT_FALSE(item.showConfirmation());
        EXPECT_FALSE(m_footer.runFromChord(c.title)) << "only the clear items have chords";
        // A refused chord must not leave anything scheduled either.
        EXPECT_EQ(ranAfterTheEvent(), QStringList{});
    }
    EXPECT_FALSE(m_footer.runFromChord(u"nothing"));
}

TEST_F(FooterTest, TheSuppressionBindingIsTheSetting)
{
    // A binding reads and writes the stored setting and keeps no copy. The checks go round once: a
    // change in Defaults shows in the binding, one made by the binding shows in Defaults, and one
    // made through the footer shows in the other clear item.
    const auto &binding = *m_footer.item(u"clear_all")->suppressConfirmation();
    EXPECT_FALSE(binding.get());
    suppressClearAlert(true);
    EXPECT_TRUE(binding.get());
    binding.set(false);
    EXPECT_FALSE(m_defaults.value(Keys::suppressClearAlert));
    m_footer.suppressClearAlert().set(true);
    EXPECT_TRUE(m_footer.item(u"clear")->suppressConfirmation()->get());
}

TEST_F(FooterTest, SelectionMovesBetweenItems)
{
    auto *preferences = m_footer.item(u"preferences");
    auto *about = m_footer.item(u"about");
    int notifications = 0;
    QObject::connect(&m_footer, &Footer::selectedItemChanged, [&] { ++notifications; });

    m_footer.setSelectedItem(preferences);
    m_footer.setSelectedItem(about);
    EXPECT_FALSE(preferences->isSelected());
    EXPECT_TRUE(about->isSelected());
    EXPECT_EQ(m_footer.selectedItem(), about);
    // Selecting the current item again must neither clear its mark nor send the signal, so the
    // count stays at 2 from the two moves before.
    m_footer.setSelectedItem(about);
    EXPECT_TRUE(about->isSelected()) << "the same item again stays selected";
    EXPECT_EQ(notifications, 2);
    // Null means no selection: the old item loses its mark, and this counts as a change, the third
    // signal.
    m_footer.setSelectedItem(nullptr);
    EXPECT_FALSE(about->isSelected());
    EXPECT_EQ(notifications, 3);
}

} // namespace
