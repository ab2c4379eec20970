/*
 * Tests the window around the settings panes: which page is current, how the keyboard moves
 * through it, and where it opens. Pages are addressed by identifier, and the tool bar's actions
 * carry the same strings as object names, which lets the tests match a button to its page. Two
 * tests walk all pages, making each one current before they look at its controls. Those that send
 * shortcuts or Tab wait for the window to become active, as key handling and focus depend on it.
 */
#include "ui/settings/SettingsWindow.h"

#include "support/QtPrinting.h"
#include "ui/settings/SettingsFixture.h"
#include "ui/settings/SettingsPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace pastiva;
using namespace pastiva::settings;
using namespace Qt::StringLiterals;

namespace {

class SettingsWindowTest : public test::SettingsFixture { };

TEST_F(SettingsWindowTest, SixPanesInOrderOneChosenAndEscapeCloses)
{
    SettingsWindow window(services());
    QStringList identifiers;
    for (const auto *page : window.pages())
        identifiers << page->identifier();
    // The order is part of what the user sees and also fixes the number keys: Ctrl+5 below must
    // reach the fifth entry, "ignore".
    EXPECT_EQ(
        identifiers, QStringList({u"general"_s, u"storage"_s, u"appearance"_s, u"pins"_s, u"ignore"_s, u"advanced"_s}));

    window.open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)); // its shortcuts work while it is active
    EXPECT_EQ(window.currentPage()->identifier(), u"general"_s);
    QTest::keyClick(&window, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(window.currentPage()->identifier(), u"ignore"_s);
    QStringList checked;
    // Collects all checked actions instead of asking for one, so a button left checked from the
    // page before would fail the comparison.
    for (const auto *action : window.findChild<QToolBar *>()->actions()) {
        if (action->isChecked())
            checked << action->objectName();
    }
    EXPECT_EQ(checked, QStringList{u"ignore"_s});

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.open(); // the same window, on the pane last shown
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.currentPage()->identifier(), u"ignore"_s);
    EXPECT_TRUE(stored().isEmpty()); // opening wrote nothing
}

TEST_F(SettingsWindowTest, EveryControlHasANameForAssistiveTechnology)
{
    SettingsWindow window(services());
    window.open();
    for (auto *page : window.pages()) {
        window.showPage(page->identifier());
        for (auto *widget : page->findChildren<QWidget *>()) {
            // Only what the keyboard can reach needs a name. isVisibleTo() asks whether the widget
            // would show with its page, so controls the pane hides on purpose are passed over.
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(page) || qobject_cast<QLabel *>(widget))
                continue;
            if (!widget->parentWidget() || qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
                continue; // a spin box's line edit speaks for its box
            QString name = widget->accessibleName();
            if (name.isEmpty()) {
                // A button without an accessible name of its own is announced by its text.
                if (auto *button = qobject_cast<QAbstractButton *>(widget))
                    name = button->text();
            }
            if (name.isEmpty()) {
                // A form label's buddy is named by its label.
                for (auto *label : page->findChildren<QLabel *>()) {
                    if (label->buddy() == widget)
                        name = label->text();
                }
            }
            EXPECT_FALSE(name.isEmpty()) << page->identifier().toStdString() << ": "
                                         << widget->metaObject()->className() << " "
                                         << widget->objectName().toStdString();
        }
    }
}

TEST_F(SettingsWindowTest, TabReachesThePaneButtonsThenThePanesControlsInTheOrderTheyAreShown)
{
    SettingsWindow window(services());
    window.resize(700, 600);
    window.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Fetched once, as the tool bar stays the same while the pages change. A tool button may have
    // no default action, hence the checks before its name is read.
    const auto buttons = window.findChild<QToolBar *>()->findChildren<QToolButton *>();
    const auto name = [](const QWidget *widget) {
        return QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    };
    for (auto *page : window.pages()) {
        SCOPED_TRACE(page->identifier().toStdString());
        window.showPage(page->identifier());
        QWidget *first = nullptr;
        for (auto *button : buttons) {
            if (button->defaultAction() && button->defaultAction()->objectName() == u"general"_s)
                first = button;
        }
        ASSERT_TRUE(first);
        // Each page's walk starts from the same button, so that coming back to it means one full
        // round.
        first->setFocus(Qt::TabFocusReason);
        // Tab as a user presses it, once round the window.
        QStringList paneButtons;
        std::vector<QWidget *> controls;
        // The limit ends the walk when Tab is trapped in a control and does not return to the
        // first button; the assertion after the loop then reports it.
        for (int presses = 0; presses < 100; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto *focused = QApplication::focusWidget();
            if (focused == first)
                break;
            if (auto *button = qobject_cast<QToolButton *>(focused); button && button->defaultAction())
                paneButtons << button->defaultAction()->objectName();
            else
                controls.push_back(focused);
        }
        ASSERT_EQ(QApplication::focusWidget(), first) << "Tab is caught in " << name(controls.back()).toStdString();
        // "general" is missing because the walk starts on it and stops on reaching it again.
        EXPECT_EQ(paneButtons, QStringList({u"storage"_s, u"appearance"_s, u"pins"_s, u"ignore"_s, u"advanced"_s}));
        EXPECT_FALSE(controls.empty());
        // Each control comes after the one before it: further right on the
        // same line, or on a line further down.
        for (std::size_t i = 1; i < controls.size(); ++i) {
            // Mapped to the window, since positions relative to different parents could not be
            // compared.
            const QRect before(controls[i - 1]->mapTo(&window, QPoint()), controls[i - 1]->size());
            const QRect after(controls[i]->mapTo(&window, QPoint()), controls[i]->size());
            // Two controls share a line when their vertical spans overlap, so differing heights do
            // not matter. With one spanning 100 to 123, a control starting at 104 is on the same
            // line and must begin to its right; one starting at 130 is not, and need only be
            // lower.
            const bool sameLine = after.top() < before.bottom() && before.top() < after.bottom();
            EXPECT_TRUE(sameLine ? after.left() >= before.right() : after.top() > before.top())
                << name(controls[i - 1]).toStdString() << " before " << name(controls[i]).toStdString();
        }
    }
}

// Opened from a tray at the bottom, with the pointer there, it is not left
// where a window manager would put it at the pointer, its bottom off the
// screen: it opens whole inside what the screen's panels leave free.
TEST_F(SettingsWindowTest, OpensWholeInsideTheVisibleFrameOfItsScreen)
{
    // The screen area without panels and docks, which is smaller than the full geometry when there
    // are some.
    const auto room = QGuiApplication::primaryScreen()->availableGeometry();
    SettingsWindow window(services());
    // Puts the top just 40 pixels above the lower edge and the left side at the middle, so the
    // window fits and is centred only if open() moves it.
    window.move(room.center().x(), room.bottom() - 40);
    window.open();
    const auto shown = window.geometry();
    EXPECT_GE(shown.top(), room.top());
    EXPECT_LE(shown.bottom(), room.bottom()) << "its bottom is off the screen";
    EXPECT_GE(shown.left(), room.left());
    EXPECT_LE(shown.right(), room.right());
    // Leaves a small tolerance for the centring instead of asking for the exact pixel.
    EXPECT_LT(std::abs(shown.center().x() - room.center().x()), 20) << "not centred";
}

} // namespace
