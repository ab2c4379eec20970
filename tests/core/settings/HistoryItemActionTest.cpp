/*
 * Checks that modifierFlags and historyItemAction are inverses of each other for the four
 * combinations of the paste and removeFormatting settings. An ActionCase row supplies one
 * combination together with the flags expected for three actions, and the parameterised test takes
 * that row through both functions. The second test looks up chords that have a meaning under other
 * settings and expects none for them.
 */
#include "core/settings/HistoryItemAction.h"

#include <gtest/gtest.h>

using namespace pastiva;

namespace {

// The four columns of the action table, and its inverse.
struct ActionCase {
    bool paste;
    bool removeFormatting;
    EventModifierFlags copy, pasteAction, pasteWithoutFormatting;
};

const auto ctrl = EventModifierFlags(EventModifier::ctrl);
const auto alt = EventModifierFlags(EventModifier::alt);
const auto shift = EventModifierFlags(EventModifier::shift);

class HistoryItemActionTest : public testing::TestWithParam<ActionCase> { };

TEST_P(HistoryItemActionTest, MapsBothWays)
{
    const auto c = GetParam();
    const HistoryItemActionSettings settings{c.paste, c.removeFormatting};
    EXPECT_EQ(modifierFlags(HistoryItemAction::none, settings), EventModifierFlags());
    EXPECT_EQ(modifierFlags(HistoryItemAction::copy, settings), c.copy);
    EXPECT_EQ(modifierFlags(HistoryItemAction::paste, settings), c.pasteAction);
    EXPECT_EQ(modifierFlags(HistoryItemAction::pasteWithoutFormatting, settings), c.pasteWithoutFormatting);

    EXPECT_EQ(historyItemAction(c.copy, settings), HistoryItemAction::copy);
    EXPECT_EQ(historyItemAction(c.pasteAction, settings), HistoryItemAction::paste);
    EXPECT_EQ(historyItemAction(c.pasteWithoutFormatting, settings), HistoryItemAction::pasteWithoutFormatting);
    EXPECT_EQ(historyItemAction({}, settings), HistoryItemAction::none);
    // A set of modifiers matches as a whole: ctrl and alt each select an action under all four
    // settings, yet held together they select nothing.
    EXPECT_EQ(historyItemAction(ctrl | alt, settings), HistoryItemAction::none);
    EXPECT_EQ(historyItemAction(shift, settings), HistoryItemAction::none);
    // Caps Lock and the keypad flag do not change what a chord means.
    EXPECT_EQ(historyItemAction(c.copy | EventModifier::capsLock | EventModifier::numericPad, settings),
        HistoryItemAction::copy);
}

// Setting paste swaps the roles of ctrl and alt, and removeFormatting moves shift from one paste
// action to the other. With {true, true}, copy is alt, paste is ctrl | shift and
// pasteWithoutFormatting is ctrl alone.
INSTANTIATE_TEST_SUITE_P(Columns, HistoryItemActionTest,
    testing::Values(ActionCase{false, false, ctrl, alt, alt | shift}, ActionCase{false, true, ctrl, alt | shift, alt},
        ActionCase{true, false, alt, ctrl, ctrl | shift}, ActionCase{true, true, alt, ctrl | shift, ctrl}));

// Runs once, outside the rows above, so GetParam must not be called here.
TEST_F(HistoryItemActionTest, SetsOutsideTheCurrentColumnGiveNone)
{
    // With paste set, alt means copy, and shift goes only with the paste key, here ctrl. So alt |
    // shift has no action whichever way removeFormatting is set.
    EXPECT_EQ(historyItemAction(alt | shift, {true, true}), HistoryItemAction::none);
    EXPECT_EQ(historyItemAction(alt | shift, {true, false}), HistoryItemAction::none);
    EXPECT_EQ(historyItemAction(ctrl | shift, {false, false}), HistoryItemAction::none);
    EXPECT_EQ(historyItemAction(ctrl | shift, {false, true}), HistoryItemAction::none);
}

} // namespace
