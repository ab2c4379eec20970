/*
 * Drives the appearance pane as a user would and compares the settings store with what the pane
 * shows. Changes run both ways: menu entries, typed numbers and clicks must arrive in the store,
 * and values written to the store must show at once in labels and in widgets that are enabled or
 * hidden. The pane gets its services from the fixture, and one test replaces the source of the
 * tray images. Widgets are mostly found by object name.
 */
#include "core/settings/Keys.h"
#include "support/QtPrinting.h"
#include "ui/settings/AppearanceSettingsPane.h"
#include "ui/settings/NumberField.h"
#include "ui/settings/SettingsFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace pastiva;
using namespace pastiva::settings;
using namespace Qt::StringLiterals;

namespace {

class AppearanceSettingsTest : public test::SettingsFixture {
protected:
    // The entries of the position menu: a nested screen picker shows as
    // "Screen center > Active screen, A, B".
    static QStringList entries(const QMenu *menu)
    {
        QStringList texts;
        for (const auto *action : menu->actions()) {
            if (!action->menu()) {
                texts << action->text();
                continue;
            }
            QStringList screens;
            for (const auto *screen : action->menu()->actions())
                screens << screen->text();
            texts << action->text() + u" > "_s + screens.join(u", "_s);
        }
        return texts;
    }
    // Looks for a screen inside the submenu of one position. The result is null when that position
    // has no submenu, as with a single screen, or when the screen is not in it.
    static QAction *screenEntry(const QMenu *menu, const QString &position, const QString &screen)
    {
        for (const auto *action : menu->actions()) {
            if (action->text() != position || !action->menu())
                continue;
            for (auto *entry : action->menu()->actions()) {
                if (entry->text() == screen)
                    return entry;
            }
        }
        return nullptr;
    }
};

TEST_F(AppearanceSettingsTest, ScreenPickersFollowScreensAttachedAndRemoved)
{
    AppearanceSettingsPane pane(services());
    // With one screen there is nothing to choose, so no position has a submenu.
    pane.setScreenNames({u"A"_s});
    const QStringList plain{u"Cursor"_s, u"Tray icon"_s, u"Window center"_s, u"Screen center"_s, u"Last position"_s};
    EXPECT_EQ(entries(pane.popupAtMenu()), plain);

    // A second screen gives submenus to the two positions that depend on a screen; the others stay
    // plain.
    pane.setScreenNames({u"A"_s, u"B"_s});
    EXPECT_EQ(entries(pane.popupAtMenu()),
        QStringList({u"Cursor"_s, u"Tray icon"_s, u"Window center"_s, u"Screen center > Active screen, A, B"_s,
            u"Last position > Active screen, A, B"_s}));
    // One choice stores two settings, the position and the screen. Screens are numbered from 1 in
    // the order of the names, so B is 2.
    screenEntry(pane.popupAtMenu(), u"Screen center"_s, u"B"_s)->trigger();
    EXPECT_EQ(m_defaults.value(Keys::popupScreen), 2);
    EXPECT_EQ(m_defaults.value(Keys::popupPosition), PopupPosition::center);
    EXPECT_EQ(pane.popupAtButton()->text(), u"Screen center (B)"_s);

    // B goes away: the setting stays for when it returns, the label says
    // where the popup opens meanwhile.
    pane.setScreenNames({u"A"_s});
    EXPECT_EQ(entries(pane.popupAtMenu()), plain);
    EXPECT_EQ(pane.popupAtButton()->text(), u"Screen center"_s);
    pane.setScreenNames({u"A"_s, u"C"_s, u"D"_s});
    m_defaults.setValue(Keys::popupScreen, 3);
    EXPECT_EQ(pane.popupAtButton()->text(), u"Screen center (D)"_s);
    // Screen 3 no longer exists among two names, so the label names the active screen instead,
    // while the stored number stays. With a single screen the label names none at all.
    pane.setScreenNames({u"A"_s, u"C"_s});
    EXPECT_EQ(pane.popupAtButton()->text(), u"Screen center (Active screen)"_s);
    EXPECT_EQ(m_defaults.value(Keys::popupScreen), 3);
}

TEST_F(AppearanceSettingsTest, TheRememberedPositionResetIsOfferedOnlyWhenThereIsOneToForget)
{
    AppearanceSettingsPane pane(services());
    // isVisible() is false for each child of a window that is not shown, so the checks below need
    // the pane open.
    pane.show();
    auto *reset = pane.findChild<QToolButton *>(u"resetPosition"_s);
    EXPECT_FALSE(reset->isVisible());
    // The position setting decides whether the button is seen, the remembered point whether it can
    // be pressed. Nothing has been remembered yet, so it appears disabled.
    m_defaults.setValue(Keys::popupPosition, PopupPosition::lastPosition);
    EXPECT_TRUE(reset->isVisible());
    EXPECT_FALSE(reset->isEnabled());
    m_defaults.setValue(Keys::windowPosition, QPointF(0.2, 0.3)); // the popup was moved
    EXPECT_TRUE(reset->isEnabled());
    // The reset puts the default point back, and with that the button disables itself.
    reset->click();
    EXPECT_EQ(m_defaults.value(Keys::windowPosition), Keys::windowPosition.defaultValue());
    EXPECT_FALSE(reset->isEnabled());
}

TEST_F(AppearanceSettingsTest, ImageHeightAndPreviewDelayTakeWhatTheStoreTakesAndRefuseTheRestInTheOpen)
{
    m_defaults.setValue(Keys::previewDelay, 150); // below what the window once offered
    AppearanceSettingsPane pane(services());
    EXPECT_EQ(pane.findChild<QSpinBox *>(u"previewDelay"_s)->value(), 150);
    // The cases build on each other: a refused entry must leave the value stored by the case
    // before it. After "30720" both "30721" and "0" keep 30720, and "1o0", with a letter in the
    // middle, keeps 100001.
    const struct {
        const char *field;
        const Key<int> *key;
        const char *typed;
        int stored;
        bool refused;
    } cases[] = {
        {"imageHeight", &Keys::imageMaxHeight, "201", 201, false}, // once cut to 20
        {"imageHeight", &Keys::imageMaxHeight, "30720", 30720, false},
        {"imageHeight", &Keys::imageMaxHeight, "30721", 30720, true},
        {"imageHeight", &Keys::imageMaxHeight, "0", 30720, true},
        {"imageHeight", &Keys::imageMaxHeight, "40", 40, false},
        {"previewDelay", &Keys::previewDelay, "100001", 100001, false}, // once cut to 10000
        {"previewDelay", &Keys::previewDelay, "0", 100001, true},
        {"previewDelay", &Keys::previewDelay, "1o0", 100001, true},
        {"previewDelay", &Keys::previewDelay, "1", 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + ' ' + c.typed);
        // The field around a spin box has the same object name with "Field" added, such as
        // "imageHeightField".
        auto *field = pane.findChild<NumberField *>(QString::fromLatin1(c.field) + u"Field"_s);
        typeInto(field->spinBox(), QString::fromLatin1(c.typed));
        EXPECT_EQ(m_defaults.value(*c.key), c.stored);
        // A message is shown exactly when the entry was refused, so no value is dropped silently.
        EXPECT_EQ(field->problem().isEmpty(), !c.refused) << field->problem().toStdString();
    }
    auto *height = pane.findChild<QSpinBox *>(u"imageHeight"_s);
    // Stepping up from the maximum stays there; the limit is not only for typed text.
    height->setValue(30720);
    height->stepBy(1);
    EXPECT_EQ(m_defaults.value(Keys::imageMaxHeight), 30720);
}

TEST_F(AppearanceSettingsTest, TheTrayIconPickerShowsTheTraysOwnImages)
{
    auto withImages = services();
    // Declared before the pane because the callback keeps a reference to it. It records which
    // icons are asked for and in which order.
    QList<MenuIcon> drawn;
    withImages.menuIcon = [&drawn](MenuIcon icon) {
        drawn << icon;
        QPixmap image(16, 16);
        // The list has already grown, so the hues are 60, 120, 180 and 240, a different colour for
        // each icon.
        image.fill(QColor::fromHsv(int(drawn.size()) * 60, 255, 255));
        return QIcon(image);
    };
    AppearanceSettingsPane pane(withImages);
    auto *picker = pane.findChild<QComboBox *>(u"menuIcon"_s);
    EXPECT_EQ(
        drawn, QList<MenuIcon>({MenuIcon::pastiva, MenuIcon::clipboard, MenuIcon::scissors, MenuIcon::paperclip}));
    ASSERT_EQ(picker->count(), 4);
    for (int i = 0; i < picker->count(); ++i) {
        // The middle pixel is enough, as each image has one colour. Entry 0 must have hue 60,
        // which ties each row to the image drawn for it.
        const auto shown = picker->itemIcon(i).pixmap(16).toImage().pixel(8, 8);
        EXPECT_EQ(shown, QColor::fromHsv((i + 1) * 60, 255, 255).rgb()) << i;
    }
}

TEST_F(AppearanceSettingsTest, PickersBesideTheirSwitchesAndTheFooterWarningFollowTheSettings)
{
    AppearanceSettingsPane pane(services());
    // Needed for the visibility checks, which fail for a pane that was never shown.
    pane.show();
    auto *warning = pane.findChild<QLabel *>(u"openPreferencesWarning"_s);
    EXPECT_FALSE(warning->isVisible());
    m_defaults.setValue(Keys::showFooter, false);
    EXPECT_TRUE(warning->isVisible());
    // Turning the search off disables only the picker that belongs to it; the tray icon's picker
    // stays usable.
    m_defaults.setValue(Keys::showSearch, false);
    EXPECT_FALSE(pane.findChild<QWidget *>(u"searchVisibility"_s)->isEnabled());
    EXPECT_TRUE(pane.findChild<QWidget *>(u"menuIcon"_s)->isEnabled());
}

} // namespace
