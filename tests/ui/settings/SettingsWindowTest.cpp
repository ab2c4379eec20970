#include "ui/settings/SettingsWindow.h"

#include "support/QtPrinting.h"
#include "ui/settings/SettingsFixture.h"
#include "ui/settings/SettingsPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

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
    EXPECT_EQ(
        identifiers, QStringList({u"general"_s, u"storage"_s, u"appearance"_s, u"pins"_s, u"ignore"_s, u"advanced"_s}));

    window.open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)); // its shortcuts work while it is active
    EXPECT_EQ(window.currentPage()->identifier(), u"general"_s);
    QTest::keyClick(&window, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(window.currentPage()->identifier(), u"ignore"_s);
    QStringList checked;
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
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(page) || qobject_cast<QLabel *>(widget))
                continue;
            if (!widget->parentWidget() || qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
                continue; // a spin box's line edit speaks for its box
            QString name = widget->accessibleName();
            if (name.isEmpty()) {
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

} // namespace
