/*
 * Drives the shortcut recorders of a GeneralSettingsPane through their buttons and checks the
 * outcome in up to three places: the value in m_defaults, the grab in m_hotkeys, and the
 * recorder's own state and refusal text. A test builds a pane on the fixture's services, looks a
 * recorder up by name, clicks its button to start recording and sends key presses to that same
 * button. A chord that is accepted must reach both the settings and the grab, while a refused one
 * must leave both as they were.
 */
#include "ui/settings/ShortcutRecorder.h"

#include "core/settings/Keys.h"
#include "platform/HotkeyShortcut.h"
#include "support/QtPrinting.h"
#include "ui/settings/GeneralSettingsPane.h"
#include "ui/settings/SettingsFixture.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::settings;
using namespace Qt::StringLiterals;

namespace {

class ShortcutRecorderTest : public test::SettingsFixture {
protected:
    // The key code travels as the event's native scan code, so it has to match the Qt key passed
    // beside it. sendEvent delivers before it returns, which lets the event live on the stack and
    // the caller check results on the next line.
    static void press(QWidget *target, Qt::Key key, unsigned int keyCode, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, keyCode, 0, 0);
        QCoreApplication::sendEvent(target, &event);
    }
};

constexpr unsigned int keyCodeK = 45;

TEST_F(ShortcutRecorderTest, RecordsOneChordAndGrabsPopupAtOnce)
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

    // The expected chord holds the scan code from the key event, not Qt::Key_K.
    const HotkeyShortcut chord{keyCodeK, EventModifierFlags(EventModifier::ctrl) | EventModifier::alt};
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), OptionalShortcut(chord));
    EXPECT_EQ(m_hotkeys.shortcut(u"popup"_s), std::optional(chord));
    EXPECT_EQ(recorder->button()->text(), u"Ctrl+Alt+K"_s);
    // Further keys are typing again, not recording.
    press(recorder->button(), Qt::Key_P, X11KeyCode::p, Qt::AltModifier);
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), OptionalShortcut(chord));
}

TEST_F(ShortcutRecorderTest, RefusesAChordOfAnotherNameOrOfAnotherProgram)
{
    GeneralSettingsPane pane(services());
    auto *popup = pane.recorder(u"popup"_s);
    // Still the default here, Shift+Super+C, which the "delete" recorder is offered further down.
    const auto original = m_defaults.value(Keys::popupShortcut);

    // Alt+P is "pin"'s.
    popup->button()->click();
    press(popup->button(), Qt::Key_P, X11KeyCode::p, Qt::AltModifier);
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), original);
    EXPECT_TRUE(popup->refusal().contains(u"Alt+P"_s)) << popup->refusal().toStdString();
    EXPECT_FALSE(m_hotkeys.shortcut(u"popup"_s).has_value()); // never tried

    // Another program holds Ctrl+K: the old shortcut stays grabbed.
    m_hotkeys.setShortcut(u"popup"_s, original);
    const HotkeyShortcut taken{keyCodeK, EventModifierFlags(EventModifier::ctrl)};
    m_hotkeys.takeElsewhere(taken);
    popup->button()->click();
    press(popup->button(), Qt::Key_K, keyCodeK, Qt::ControlModifier);
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), original);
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
    // The value checks would also pass if a default had been written back; this one demands that
    // nothing was stored.
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(ShortcutRecorderTest, RefusesWhatTheStoreRefusesUntilTheCauseIsGone)
{
    GeneralSettingsPane pane(services());
    auto *popup = pane.recorder(u"popup"_s);
    constexpr unsigned int keyCodeA = 38, keyCodeF5 = 71;

    // Shift+A is a capital A: every one typed anywhere would open the popup.
    // The recorder waits for a chord that is one.
    popup->button()->click();
    press(popup->button(), Qt::Key_A, keyCodeA, Qt::ShiftModifier);
    EXPECT_TRUE(popup->isRecording());
    EXPECT_EQ(popup->refusal(), u"Shift+A needs Ctrl, Alt or Super held with it, unless it is a function key."_s);
    // No click is needed first, because the refused Shift+A left the recorder recording. The
    // message must now name the new chord.
    press(popup->button(), Qt::Key_A, keyCodeA, Qt::NoModifier);
    EXPECT_EQ(popup->refusal(), u"A needs Ctrl, Alt or Super held with it, unless it is a function key."_s);
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), Keys::popupShortcut.defaultValue());
    press(popup->button(), Qt::Key_Escape, 9, Qt::NoModifier); // given up
    EXPECT_TRUE(popup->refusal().isEmpty());
    popup->button()->click();
    // A function key is the exception named in the message: F5 passes with no modifier at all.
    press(popup->button(), Qt::Key_F5, keyCodeF5, Qt::NoModifier);
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), OptionalShortcut(HotkeyShortcut{keyCodeF5, {}}));
    EXPECT_TRUE(popup->refusal().isEmpty());

    // Alt+P is pin's; once pin lets it go (here from the command line), the
    // refusal is withdrawn and the chord can be recorded.
    popup->button()->click();
    press(popup->button(), Qt::Key_P, X11KeyCode::p, Qt::AltModifier);
    EXPECT_EQ(popup->refusal(), u"Alt+P is already the Pin shortcut."_s);
    // An empty OptionalShortcut frees Alt+P. The recorder is not touched here, so its refusal can
    // only go away by its following the change in the settings.
    m_defaults.setValue(Keys::pinShortcut, OptionalShortcut());
    EXPECT_TRUE(popup->refusal().isEmpty());
    popup->button()->click();
    press(popup->button(), Qt::Key_P, X11KeyCode::p, Qt::AltModifier);
    // Pin's own value is empty by now, so its default stands in for Alt+P.
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), Keys::pinShortcut.defaultValue());
}

TEST_F(ShortcutRecorderTest, ClearingPopupReleasesTheGrab)
{
    // Grabbed beforehand so that clearing has something to release.
    m_hotkeys.setShortcut(u"popup"_s, m_defaults.value(Keys::popupShortcut));
    GeneralSettingsPane pane(services());
    pane.recorder(u"popup"_s)->clearButton()->click();
    // Empty is a value of its own here: it means no shortcut and does not fall back to the default
    // chord.
    EXPECT_EQ(m_defaults.value(Keys::popupShortcut), OptionalShortcut());
    EXPECT_FALSE(m_hotkeys.shortcut(u"popup"_s).has_value());
    EXPECT_FALSE(pane.recorder(u"popup"_s)->clearButton()->isEnabled());
}

} // namespace
