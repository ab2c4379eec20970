/*
 * Checks that the settings panes and the stored settings agree in both directions. A test finds a
 * control by its object name, works it as a user would and reads the value from m_defaults, or
 * changes m_defaults and looks at the control. stored() reads the file itself, which shows whether
 * a pane wrote something it was merely asked to display. The panes get fakes for the system
 * services, so the autostart entry can be changed or made to fail behind a pane's back.
 */
#include "core/settings/Keys.h"
#include "core/settings/StorageType.h"
#include "platform/HotkeyShortcut.h"
#include "support/QtPrinting.h"
#include "ui/settings/AdvancedSettingsPane.h"
#include "ui/settings/GeneralSettingsPane.h"
#include "ui/settings/NotificationSettingsDialog.h"
#include "ui/settings/NumberField.h"
#include "ui/settings/SettingsFixture.h"
#include "ui/settings/StorageSettingsPane.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace pastiva;
using namespace pastiva::settings;
using namespace Qt::StringLiterals;

namespace {

class SettingsPanesTest : public test::SettingsFixture { };

// Builds the expected value as the union of whole kinds, so a type listed under two kinds counts
// once. Takes pointers because an initializer list cannot hold references.
StringSet typesOf(std::initializer_list<const QStringList *> kinds)
{
    StringSet types;
    for (const auto *kind : kinds)
        types.unite(StringSet(kind->begin(), kind->end()));
    return types;
}

TEST_F(SettingsPanesTest, KindSwitchesAddAndRemoveWholeKinds)
{
    StorageSettingsPane pane(services());
    auto *images = pane.findChild<QCheckBox *>(u"images"_s);
    auto *files = pane.findChild<QCheckBox *>(u"files"_s);
    ASSERT_TRUE(images && files);
    EXPECT_EQ(images->checkState(), Qt::Checked);
    EXPECT_TRUE(stored().isEmpty());

    images->click();
    // Starting from all kinds, one click takes out every image type and leaves the other two kinds
    // complete.
    EXPECT_EQ(m_defaults.value(Keys::enabledPasteboardTypes), typesOf({&StorageType::files(), &StorageType::text()}));
    EXPECT_EQ(images->checkState(), Qt::Unchecked);
    // Back to the full set, which the loop below relies on: with each box checked, one click per
    // box switches it off.
    images->click();
    EXPECT_EQ(m_defaults.value(Keys::enabledPasteboardTypes), typesOf({&StorageType::all()}));

    // All three off keeps nothing, and that empty set stays as it is.
    for (auto *box : pane.findChildren<QCheckBox *>())
        box->click();
    EXPECT_TRUE(m_defaults.value(Keys::enabledPasteboardTypes).isEmpty());
    EXPECT_EQ(files->checkState(), Qt::Unchecked);
}

TEST_F(SettingsPanesTest, APartlyKeptKindShowsPartlyAndIsLeftAloneUntilClicked)
{
    const StringSet partial{u"public.png"_s, u"public.utf8-plain-text"_s};
    m_defaults.setValue(Keys::enabledPasteboardTypes, partial);
    // Taken before the pane exists, so the comparison below catches a pane that rounds a partial
    // kind up or down while loading it.
    const auto before = stored();

    StorageSettingsPane pane(services());
    auto *images = pane.findChild<QCheckBox *>(u"images"_s);
    EXPECT_EQ(images->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(pane.findChild<QCheckBox *>(u"text"_s)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(pane.findChild<QCheckBox *>(u"files"_s)->checkState(), Qt::Unchecked);
    EXPECT_EQ(stored(), before);

    // A click on a partly kept kind completes it: public.tiff joins public.png. The text kind is
    // just as partial and must keep its single type.
    images->click();
    EXPECT_EQ(m_defaults.value(Keys::enabledPasteboardTypes),
        StringSet({u"public.png"_s, u"public.tiff"_s, u"public.utf8-plain-text"_s}));
    EXPECT_EQ(images->checkState(), Qt::Checked);

    // A change from elsewhere shows at once.
    m_defaults.setValue(Keys::enabledPasteboardTypes, StringSet{u"public.tiff"_s});
    EXPECT_EQ(images->checkState(), Qt::PartiallyChecked);
}

TEST_F(SettingsPanesTest, TheHistorySizeStoresWhatIsTypedOrRefusesItInTheOpen)
{
    m_defaults.setValue(Keys::size, 1500); // written from the command line
    StorageSettingsPane pane(services());
    auto *field = pane.findChild<NumberField *>(u"sizeField"_s);
    ASSERT_TRUE(field);
    auto *size = field->spinBox();
    EXPECT_EQ(size->value(), 1500);

    // Typed in this order; a refused entry stays in the field, marked, and
    // what is stored stays as it was.
    const struct {
        // Entered with typeInto(), which ends with Return, so each row is a complete entry.
        const char *typed;
        // The value expected after the row, which for a refused entry is the one left by an
        // earlier row: 10000 stands through five refusals until 42 is accepted. Reordering the
        // rows therefore changes what they must expect.
        int stored;
        const char *problem;
    } cases[] = {
        {"1000", 1000, ""}, // once cut to 100, and 12 items lost at the next copy
        {"1", 1, ""},
        {"10000", 10000, ""},
        {"0", 10000, "0 was not stored: it must be at least 1."},
        {"-5", 10000, "-5 was not stored: it must be at least 1."},
        {"12a", 10000, "\"12a\" was not stored: it is not a whole number."},
        {"", 10000, "Nothing was stored: the field is empty."},
        {"99999999999", 10000, "99999999999 was not stored: it is out of range."},
        {"42", 42, ""},
    };
    for (const auto &c : cases) {
        // Names the entry in a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.typed);
        typeInto(size, QString::fromLatin1(c.typed));
        EXPECT_EQ(m_defaults.value(Keys::size), c.stored);
        EXPECT_EQ(field->problem(), QString::fromLatin1(c.problem));
        // Compared with the text and not the number, to catch an entry that was clamped or
        // replaced after Return.
        EXPECT_EQ(size->cleanText(), QString::fromLatin1(c.typed));
    }

    // Leaving the field with a refused entry shows the stored value again,
    // and says what was not stored.
    typeInto(size, u"0"_s);
    // The pane is not shown in this test and its field has no real focus to lose, so the event is
    // sent by hand.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(size, &leave);
    // 42 comes from the last row of the table. The field goes back to it, but the message stays so
    // that the user learns the 0 was dropped.
    EXPECT_EQ(size->text(), u"42"_s);
    EXPECT_EQ(field->problem(), u"0 was not stored: it must be at least 1."_s);
    // A value stored from elsewhere is what the field shows: the refusal is moot.
    m_defaults.setValue(Keys::size, 300);
    EXPECT_EQ(size->value(), 300);
    EXPECT_TRUE(field->problem().isEmpty());

    // Stepping is clamped where typing is refused: 300 - 1000 would be -700, and the minimum of 1
    // is stored, without Return.
    size->stepBy(-1000);
    EXPECT_EQ(m_defaults.value(Keys::size), 1);
}

TEST_F(SettingsPanesTest, ForgettingAfterDaysIsNeverByDefaultAndStoresTheDaysTyped)
{
    StorageSettingsPane pane(services());
    auto *field = pane.findChild<NumberField *>(u"forgetAfterDaysField"_s);
    ASSERT_TRUE(field);
    auto *days = field->spinBox();
    // Zero days is shown as a word; the stored value behind it is 0, as the step back from 30
    // shows below.
    EXPECT_EQ(days->text(), u"Never"_s);
    typeInto(days, u"30"_s);
    EXPECT_EQ(m_defaults.value(Keys::forgetAfterDays), 30);
    EXPECT_EQ(days->text(), u"30 days"_s);
    days->stepBy(-30);
    EXPECT_EQ(m_defaults.value(Keys::forgetAfterDays), 0);
    EXPECT_EQ(days->text(), u"Never"_s);
    // Below the minimum, so it is refused like a bad history size: 0 stays stored and a problem is
    // reported.
    typeInto(days, u"-1"_s);
    EXPECT_EQ(m_defaults.value(Keys::forgetAfterDays), 0);
    EXPECT_FALSE(field->problem().isEmpty());
}

TEST_F(SettingsPanesTest, SwitchesFollowChangesMadeElsewhereAndWriteOnlyWhatTheUserDoes)
{
    AdvancedSettingsPane pane(services());
    auto *turnOff = pane.findChild<QCheckBox *>(u"turnOff"_s);
    EXPECT_FALSE(turnOff->isChecked());
    m_defaults.setValue(Keys::ignoreEvents, true);
    EXPECT_TRUE(turnOff->isChecked());
    // Removes the key again, so the file must end up empty. A switch that wrote back each change
    // it followed would leave an entry behind.
    m_defaults.reset(Keys::ignoreEvents);
    EXPECT_FALSE(turnOff->isChecked());
    EXPECT_TRUE(stored().isEmpty());

    pane.findChild<QCheckBox *>(u"clearOnQuit"_s)->click();
    // Compares the whole object: one click may add its own key and no other.
    EXPECT_EQ(stored(), QJsonObject({{u"clearOnQuit"_s, true}}));
}

TEST_F(SettingsPanesTest, TheModifiersTextFollowsBothPasteSwitches)
{
    GeneralSettingsPane pane(services());
    // The first switch swaps Ctrl and Alt between copying and pasting, the second moves Shift
    // between the two ways to paste. With both on, Alt copies, Ctrl+Shift pastes and Ctrl alone
    // pastes without formatting.
    const struct {
        bool paste, plain;
        const char *copy, *pasted, *withoutFormatting;
    } cases[] = {
        {false, false, "Ctrl", "Alt", "Alt+Shift"},
        {false, true, "Ctrl", "Alt+Shift", "Alt"},
        {true, false, "Alt", "Ctrl", "Ctrl+Shift"},
        {true, true, "Alt", "Ctrl+Shift", "Ctrl"},
    };
    for (const auto &c : cases) {
        auto *paste = pane.findChild<QCheckBox *>(u"pasteByDefault"_s);
        // The pane lives through all rows and a click toggles, so it is clicked only when the box
        // differs from the row.
        if (paste->isChecked() != c.paste)
            paste->click();
        m_defaults.setValue(Keys::removeFormattingByDefault, c.plain); // from elsewhere
        const auto text = pane.modifiersText();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.copy))) << text.toStdString();
        // The three-argument arg() fills all places in one pass, so inserted text is not searched
        // for place markers.
        const auto expected = u"Choose an item with %1 held to copy it only, with %2 to paste it, with %3 to paste "
                              "it without formatting."_s.arg(QString::fromLatin1(c.copy), QString::fromLatin1(c.pasted),
                                  QString::fromLatin1(c.withoutFormatting));
        EXPECT_EQ(text, expected);
    }
}

TEST_F(SettingsPanesTest, TheLaunchAtLoginSwitchShowsAndChangesTheAutostartEntry)
{
    GeneralSettingsPane pane(services());
    auto *launch = pane.findChild<QCheckBox *>(u"launchAtLogin"_s);
    EXPECT_FALSE(launch->isChecked());
    launch->click();
    EXPECT_TRUE(m_launchAtLogin.isEnabled());

    // Changes the entry without telling the pane, whose switch may be out of date until it is next
    // shown.
    m_launchAtLogin.setEnabledOutside(false);
    pane.show(); // shown again: read afresh
    EXPECT_FALSE(launch->isChecked());

    m_launchAtLogin.failWith(u"read-only"_s);
    launch->click();
    // The box must fall back to the real state of the entry and not keep the click that failed.
    EXPECT_FALSE(launch->isChecked());
    EXPECT_EQ(pane.launchAtLoginError(), u"Cannot change the autostart entry: read-only"_s);
    // Mended outside Pastiva: the entry is what the user asked for, and the
    // error goes when the pane is next shown.
    m_launchAtLogin.setEnabledOutside(true);
    // Hidden first, because show() on a visible widget does nothing and the entry would not be
    // read again.
    pane.hide();
    pane.show();
    EXPECT_TRUE(launch->isChecked());
    EXPECT_TRUE(pane.launchAtLoginError().isEmpty());
}

// Without an update feed built in, the pane says where updates come from
// instead of offering switches that can do nothing.
TEST_F(SettingsPanesTest, UpdateControlsOnlyWithAFeedAndOtherwiseWhereUpdatesComeFrom)
{
    for (const bool feed : {false, true}) {
        SCOPED_TRACE(feed ? "a feed" : "no feed");
        // Fresh services each round, so the round without a feed starts with no update functions
        // set.
        auto withFeed = services();
        if (feed)
            withFeed.updates = {
                .automaticallyChecks = [] { return true; }, .setAutomaticallyChecks = [](bool) {}, .checkNow = [] {}};
        GeneralSettingsPane pane(withFeed);
        // isVisible() is true only when the parents are shown too, so the checks need this.
        pane.show();
        EXPECT_EQ(pane.findChild<QCheckBox *>(u"checkForUpdates"_s)->isVisible(), feed);
        EXPECT_EQ(pane.findChild<QPushButton *>(u"checkNow"_s)->isVisible(), feed);
        const auto *note = pane.findChild<QLabel *>(u"updatesNote"_s);
        // Accepts a label that is absent or hidden when there is a feed; without one it must exist
        // and be visible.
        EXPECT_EQ(note && note->isVisible(), !feed);
    }
}

} // namespace
