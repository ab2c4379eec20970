/*
 * Covers the storage, advanced and general panes and the shortcut recorders in the general pane.
 * Widgets are clicked or sent keys, and the outcome is read from m_defaults, from the fake
 * services or, through stored(), from the settings file itself. The file matters because a pane
 * must write only what the user changes: showing a value or following a change made elsewhere
 * should leave no trace in it. Recorder tests also compare the setting with the shortcut the fake
 * hotkey service holds, since the two have to agree after a success, a refusal and a clearing.
 */
#include "core/settings/Keys.h"
#include "core/settings/StorageType.h"
#include "platform/HotkeyShortcut.h"
#include "support/QtPrinting.h"
#include "ui/settings/AdvancedSettingsPane.h"
#include "ui/settings/GeneralSettingsPane.h"
#include "ui/settings/NotificationSettingsDialog.h"
#include "ui/settings/SettingsFixture.h"
#include "ui/settings/ShortcutRecorder.h"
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

class SettingsPanes : public test::SettingsFixture { };

// Unites whole kinds into one set, the form in which the setting is stored. The lists are passed
// by pointer because an initializer list cannot hold references, and a type found in two kinds
// counts once.
StringSet typesOf(std::initializer_list<const QStringList *> kinds)
{
    StringSet types;
    for (const auto *kind : kinds)
        types.unite(StringSet(kind->begin(), kind->end()));
    return types;
}

TEST_F(SettingsPanes, KindSwitchesAddAndRemoveWholeKinds)
{
    StorageSettingsPane pane(services());
    auto *images = pane.findChild<QCheckBox *>(u"images"_s);
    auto *files = pane.findChild<QCheckBox *>(u"files"_s);
    ASSERT_TRUE(images && files);
    EXPECT_EQ(images->checkState(), Qt::Checked);
    // Building the pane sets its check boxes from the defaults, and that must not be taken for a
    // click and written back.
    EXPECT_TRUE(stored().isEmpty());

    images->click();
    EXPECT_EQ(m_defaults.value(Keys::enabledPasteboardTypes), typesOf({&StorageType::files(), &StorageType::text()}));
    EXPECT_EQ(images->checkState(), Qt::Unchecked);
    images->click();
    EXPECT_EQ(m_defaults.value(Keys::enabledPasteboardTypes), typesOf({&StorageType::all()}));

    // All three off keeps nothing, and that empty set stays as it is.
    for (auto *box : pane.findChildren<QCheckBox *>())
        box->click();
    // An empty set is a choice of its own and must not be read as "not set", which would bring the
    // defaults back.
    EXPECT_TRUE(m_defaults.value(Keys::enabledPasteboardTypes).isEmpty());
    EXPECT_EQ(files->checkState(), Qt::Unchecked);
}

TEST_F(SettingsPanes, APartlyKeptKindShowsPartlyAndIsLeftAloneUntilClicked)
{
    // One of the two image types and a text type, but no file type: two kinds are partly kept and
    // one not at all.
    const StringSet partial{u"public.png"_s, u"public.utf8-plain-text"_s};
    m_defaults.setValue(Keys::enabledPasteboardTypes, partial);
    // Taken after the setting is written, so that the later comparison shows only what the pane
    // itself does.
    const auto before = stored();

    StorageSettingsPane pane(services());
    auto *images = pane.findChild<QCheckBox *>(u"images"_s);
    EXPECT_EQ(images->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(pane.findChild<QCheckBox *>(u"text"_s)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(pane.findChild<QCheckBox *>(u"files"_s)->checkState(), Qt::Unchecked);
    EXPECT_EQ(stored(), before);

    // Clicking a partly checked kind completes it: "public.tiff" joins "public.png", while the
    // partly kept text kind stays as it was.
    images->click();
    EXPECT_EQ(m_defaults.value(Keys::enabledPasteboardTypes),
        StringSet({u"public.png"_s, u"public.tiff"_s, u"public.utf8-plain-text"_s}));
    EXPECT_EQ(images->checkState(), Qt::Checked);

    // A change from elsewhere shows at once.
    m_defaults.setValue(Keys::enabledPasteboardTypes, StringSet{u"public.tiff"_s});
    EXPECT_EQ(images->checkState(), Qt::PartiallyChecked);
}

TEST_F(SettingsPanes, TheHistorySizeTakesOnlyWholeNumbersFromOneTo999)
{
    StorageSettingsPane pane(services());
    auto *size = pane.findChild<QSpinBox *>(u"size"_s);
    ASSERT_TRUE(size);
    // Typed in this order; what is refused leaves the value before it.
    const struct {
        const char *typed;
        int stored;
    } cases[] = {{"1", 1}, {"999", 999}, {"0", 999}, {"1000", 100} /* the fourth digit is refused */, {"abc", 100},
        {"", 100}, {"-5", 5}};
    // Each case builds on the value before it. "0" is out of range and leaves 999. "1000" gets as
    // far as 100, as a further digit would pass 999. "abc" and the empty field leave that 100, and
    // of "-5" only the 5 is accepted.
    for (const auto &c : cases) {
        size->selectAll();
        QTest::keyClick(size, Qt::Key_Backspace);
        QTest::keyClicks(size, QString::fromLatin1(c.typed));
        QTest::keyClick(size, Qt::Key_Return);
        EXPECT_EQ(m_defaults.value(Keys::size), c.stored) << c.typed;
        EXPECT_EQ(size->value(), c.stored) << c.typed;
    }
    // From 5 a step of 1000 would give 1005, so it stops at the upper bound.
    size->stepBy(1000);
    EXPECT_EQ(m_defaults.value(Keys::size), 999);
}

TEST_F(SettingsPanes, SwitchesFollowChangesMadeElsewhereAndWriteOnlyWhatTheUserDoes)
{
    AdvancedSettingsPane pane(services());
    auto *turnOff = pane.findChild<QCheckBox *>(u"turnOff"_s);
    EXPECT_FALSE(turnOff->isChecked());
    m_defaults.setValue(Keys::ignoreEvents, true);
    EXPECT_TRUE(turnOff->isChecked());
    // Resetting takes the key out of the file again. Had the switch written back the states it
    // followed, the file would not be empty below.
    m_defaults.reset(Keys::ignoreEvents);
    EXPECT_FALSE(turnOff->isChecked());
    EXPECT_TRUE(stored().isEmpty());

    pane.findChild<QCheckBox *>(u"clearOnQuit"_s)->click();
    // Comparing the whole object shows that the click wrote its own key and no other.
    EXPECT_EQ(stored(), QJsonObject({{u"clearOnQuit"_s, true}}));
}

TEST_F(SettingsPanes, TheModifiersTextFollowsBothPasteSwitches)
{
    GeneralSettingsPane pane(services());
    // Pasting by default swaps Ctrl and Alt between copying and pasting. Removing formatting by
    // default moves Shift from pasting without formatting to plain pasting. With both on, copying
    // is Alt, pasting Ctrl+Shift and pasting without formatting Ctrl.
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
        // A click toggles, so it is made only when the switch differs from the case; over these
        // four cases that happens at most twice.
        if (paste->isChecked() != c.paste)
            paste->click();
        m_defaults.setValue(Keys::removeFormattingByDefault, c.plain); // from elsewhere
        const auto text = pane.modifiersText();
        // If the translation were missing, the text and the expected value would both be the bare
        // key and compare equal. Looking for the modifier itself catches that.
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.copy))) << text.toStdString();
        const auto expected = QCoreApplication::translate("GeneralSettings", "Modifiers")
                                  .arg(QString::fromLatin1(c.copy), QString::fromLatin1(c.pasted),
                                      QString::fromLatin1(c.withoutFormatting));
        EXPECT_EQ(text, expected);
    }
}

TEST_F(SettingsPanes, TheLaunchAtLoginSwitchShowsAndChangesTheAutostartEntry)
{
    GeneralSettingsPane pane(services());
    auto *launch = pane.findChild<QCheckBox *>(u"launchAtLogin"_s);
    EXPECT_FALSE(launch->isChecked());
    launch->click();
    EXPECT_TRUE(m_launchAtLogin.isEnabled());

    // The autostart entry changes behind the pane's back, with no setting involved that could
    // announce it.
    m_launchAtLogin.setEnabledOutside(false);
    pane.show(); // shown again: read afresh
    EXPECT_FALSE(launch->isChecked());

    m_launchAtLogin.failWith(u"read-only"_s);
    launch->click();
    // The click checks the box first; when the service fails, the box has to go back to the real
    // state.
    EXPECT_FALSE(launch->isChecked());
}

class Recorder : public test::SettingsFixture {
protected:
    // Builds the event by hand because the recorder needs the native key code as well as the Qt
    // key. The code goes into the event's native scan code. sendEvent() delivers at once, so the
    // result can be checked on the next line and the event may live on the stack.
    static void press(QWidget *target, Qt::Key key, unsigned int keyCode, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, keyCode, 0, 0);
        QCoreApplication::sendEvent(target, &event);
    }
};

constexpr unsigned int keyCodeK = 45;

TEST_F(Recorder, RecordsOneChordAndGrabsPopupAtOnce)
{
    GeneralSettingsPane pane(services());
    auto *recorder = pane.recorder(u"popup"_s);
    ASSERT_TRUE(recorder);
    recorder->button()->click();
    EXPECT_TRUE(recorder->isRecording());
    press(recorder->button(), Qt::Key_Control, 37, Qt::ControlModifier); // a modifier alone records nothing
    EXPECT_TRUE(recorder->isRecording());
    press(recorder->button(), Qt::Key_K, keyCodeK, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder->isRecording());

    // Ctrl is stored as command and Alt as option, together with the key code instead of the Qt
    // key.
    const HotkeyShortcut chord{keyCodeK, EventModifierFlags(EventModifier::command) | EventModifier::option};
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), OptionalShortcut(chord));
    // The service already holds the new chord, so it takes effect without a restart.
    EXPECT_EQ(m_hotkeys.shortcut(u"popup"_s), std::optional(chord));
    EXPECT_EQ(recorder->button()->text(), u"Ctrl+Alt+K"_s);
    // Further keys are typing again, not recording.
    press(recorder->button(), Qt::Key_P, X11KeyCode::p, Qt::AltModifier);
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), OptionalShortcut(chord));
}

TEST_F(Recorder, RefusesAChordOfAnotherNameOrOfAnotherProgram)
{
    GeneralSettingsPane pane(services());
    auto *popup = pane.recorder(u"popup"_s);
    const auto original = m_defaults.value(Keys::popupShortcut);

    // Alt+P is "pin"'s.
    popup->button()->click();
    press(popup->button(), Qt::Key_P, X11KeyCode::p, Qt::AltModifier);
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), original);
    EXPECT_TRUE(popup->refusal().contains(u"Alt+P"_s)) << popup->refusal().toStdString();
    // A clash with another of the program's own shortcuts is found before the hotkey service is
    // asked, so nothing is registered for the popup.
    EXPECT_FALSE(m_hotkeys.shortcut(u"popup"_s).has_value()); // never tried

    // Another program holds Ctrl+K: the old shortcut stays grabbed.
    m_hotkeys.setShortcut(u"popup"_s, original);
    const HotkeyShortcut taken{keyCodeK, EventModifierFlags(EventModifier::command)};
    // Must come before the key press, so that the attempt to grab the chord fails.
    m_hotkeys.takeElsewhere(taken);
    popup->button()->click();
    press(popup->button(), Qt::Key_K, keyCodeK, Qt::ControlModifier);
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), original);
    // After the failed attempt the service must still hold the old chord, or the popup would be
    // left without any shortcut.
    EXPECT_EQ(m_hotkeys.shortcut(u"popup"_s), original);
    EXPECT_FALSE(popup->refusal().isEmpty());

    // "delete" may not take the popup's chord either; Escape keeps what was there.
    auto *remove = pane.recorder(u"delete"_s);
    remove->button()->click();
    press(remove->button(), Qt::Key_C, X11KeyCode::c, Qt::ShiftModifier | Qt::MetaModifier);
    EXPECT_FALSE(remove->refusal().isEmpty());
    remove->button()->click();
    press(remove->button(), Qt::Key_Escape, 9, Qt::NoModifier);
    EXPECT_FALSE(remove->isRecording());
    EXPECT_EQ(m_defaults.value(Keys::deleteShortcut), Keys::deleteShortcut.defaultValue());
    // Neither the refusals nor the cancelled recording wrote anything, not even a default value.
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(Recorder, ClearingPopupReleasesTheGrab)
{
    // Grabbed first, so that the release can be observed.
    m_hotkeys.setShortcut(u"popup"_s, m_defaults.value(Keys::popupShortcut));
    GeneralSettingsPane pane(services());
    pane.recorder(u"popup"_s)->clearButton()->click();
    // Clearing stores an empty shortcut instead of returning to the default.
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), OptionalShortcut());
    EXPECT_FALSE(m_hotkeys.shortcut(u"popup"_s).has_value());
    // With no shortcut left there is nothing more to clear, so the button is disabled.
    EXPECT_FALSE(pane.recorder(u"popup"_s)->clearButton()->isEnabled());
}

} // namespace
