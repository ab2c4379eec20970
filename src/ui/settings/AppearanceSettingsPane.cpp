/*
 * Builds a form whose controls are tied to keys of the shared defaults, and keeps the popup
 * position button in step with the attached screens as well. Picking a menu entry calls choose(),
 * which only writes to the defaults; the observers set up in the constructor answer with
 * rebuildPopupAt(), which reads the values back and makes the menu and the button's text anew.
 * Screen signals reach the same method through setScreenNames(). Screens count from 1 in the order
 * of m_screens, and 0 stands for the active screen.
 */
#include "ui/settings/AppearanceSettingsPane.h"

#include "core/settings/Keys.h"
#include "ui/settings/NumberField.h"
#include "ui/settings/PaneIcons.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/SettingsBindings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {

// The label shows the text with a colon and keeps its mnemonic, which moves the focus to the
// buddy. The accessible name is made from the text before the colon is added, so the buddy must be
// the widget that takes the input, not a wrapper around it.
QLabel *formLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text + u':', parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(withoutMnemonic(text));
    return label;
}

// The plain name goes to the spin box and the name with "Field" to the widget around it:
// "imageHeight" finds the spin box, "imageHeightField" the whole field. The name is read as
// Latin-1.
NumberField *numberField(const char *name, const Key<int> &key, Defaults &defaults, QWidget *parent)
{
    auto *field = new NumberField(key, defaults, parent);
    field->setObjectName(QString::fromLatin1(name) + QStringLiteral("Field"));
    field->spinBox()->setObjectName(QString::fromLatin1(name));
    field->spinBox()->setMinimumWidth(120);
    return field;
}

QIcon themeMenuIcon(MenuIcon icon)
{
    switch (icon) {
    case MenuIcon::pastiva:
        // The second argument is used when the icon theme has no icon of the first name.
        return QIcon::fromTheme(QStringLiteral("com.norvell.Pastiva"), QIcon::fromTheme(QStringLiteral("edit-paste")));
    case MenuIcon::clipboard:
        return QIcon::fromTheme(QStringLiteral("edit-paste"));
    case MenuIcon::scissors:
        return QIcon::fromTheme(QStringLiteral("edit-cut"));
    case MenuIcon::paperclip:
        return QIcon::fromTheme(QStringLiteral("mail-attachment"));
    }
    // Reached only by a value outside the cases above, which gets an empty icon. With no default
    // label, a compiler can warn when a new MenuIcon is not handled.
    return {};
}

// A switch, with a picker beside it that is usable only while the switch is on.
QHBoxLayout *switchRow(QCheckBox *box, QComboBox *picker, Defaults &defaults, const Key<bool> &key)
{
    // Asks for the initial value as well as the changes, so the picker starts out enabled or
    // disabled to match the stored switch.
    defaults.observe(
        key, picker, [picker](bool on) { picker->setEnabled(on); }, Defaults::Observe::initialAndChanges);
    // Made without a parent: the layout the caller adds it to takes it over.
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(picker);
    row->addStretch();
    return row;
}

} // namespace

// The menu is a child of the button, so m_popupAt has to be initialised before m_popupAtMenu. The
// order of the declarations in the class decides that, not the order of this list.
AppearanceSettingsPane::AppearanceSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
    , m_services(services)
    , m_screens(systemScreenNames())
    , m_popupAt(new QPushButton(this))
    , m_popupAtMenu(new QMenu(m_popupAt))
    , m_reset(new QToolButton(this))
{
    auto &defaults = services.defaults;
    auto *form = paneForm(this);

    // Where the popup opens.
    m_popupAt->setObjectName(QStringLiteral("popupAt"));
    m_popupAt->setMenu(m_popupAtMenu);
    m_popupAt->setMinimumWidth(141);
    m_popupAt->setToolTip(tr("Where the popup opens when you press the shortcut or click the tray icon"));
    m_reset->setObjectName(QStringLiteral("resetPosition"));
    m_reset->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), style()->standardIcon(QStyle::SP_ArrowBack)));
    m_reset->setAutoRaise(true);
    m_reset->setToolTip(tr("Forget the remembered position"));
    m_reset->setAccessibleName(tr("Forget the remembered position"));
    // Goes through m_services, the page's own copy, because the click comes long after the
    // constructor's argument may be gone. Resetting the key also disables this button, through the
    // observer of windowPosition below.
    connect(m_reset, &QToolButton::clicked, this, [this] { m_services.defaults.reset(Keys::windowPosition); });
    auto *popupRow = new QHBoxLayout;
    popupRow->addWidget(m_popupAt);
    popupRow->addWidget(m_reset);
    popupRow->addStretch();
    form->addRow(formLabel(tr("&Popup at"), m_popupAt, this), popupRow);
    // These two observers do not ask for the initial value; the call to rebuildPopupAt() further
    // down makes the first menu.
    defaults.observe(Keys::popupPosition, this, [this](PopupPosition) { rebuildPopupAt(); });
    defaults.observe(Keys::popupScreen, this, [this](int) { rebuildPopupAt(); });
    // There is something to forget only when the stored position differs from the default one.
    defaults.observe(
        Keys::windowPosition, this,
        [this](const QPointF &position) { m_reset->setEnabled(position != Keys::windowPosition.defaultValue()); },
        Defaults::Observe::initialAndChanges);
    connect(qApp, &QGuiApplication::screenAdded, this, [this] { setScreenNames(systemScreenNames()); });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { setScreenNames(systemScreenNames()); });
    // A change of primary screen can reorder the list of screens without adding or removing one,
    // and the numbers in the menu follow that order.
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] { setScreenNames(systemScreenNames()); });
    rebuildPopupAt();

    auto *pinTo = new QComboBox(this);
    pinTo->setObjectName(QStringLiteral("pinTo"));
    pinTo->setMinimumWidth(141);
    pinTo->setToolTip(tr("Whether pinned items are listed above or below the others"));
    bind(pinTo, defaults, Keys::pinTo);
    form->addRow(formLabel(tr("Pin t&o"), pinTo, this), pinTo);

    auto *imageHeight = numberField("imageHeight", Keys::imageMaxHeight, defaults, this);
    imageHeight->spinBox()->setToolTip(tr("The largest height of an image in the list, in pixels"));
    // The buddy is the spin box inside the field, so that Alt+H goes straight to the number.
    form->addRow(formLabel(tr("Image &height"), imageHeight->spinBox(), this), imageHeight);

    auto *previewDelay = numberField("previewDelay", Keys::previewDelay, defaults, this);
    previewDelay->spinBox()->setToolTip(
        tr("How long an item stays selected before its preview opens, in milliseconds"));
    previewDelay->spinBox()->setSuffix(tr(" ms", "milliseconds, after a number"));
    form->addRow(formLabel(tr("Pre&view delay"), previewDelay->spinBox(), this), previewDelay);

    auto *highlight = new QComboBox(this);
    highlight->setObjectName(QStringLiteral("highlightMatch"));
    highlight->setMinimumWidth(141);
    highlight->setToolTip(tr("How the text that matches the search is marked"));
    bind(highlight, defaults, Keys::highlightMatch);
    form->addRow(formLabel(tr("Highli&ght matches"), highlight, this), highlight);
    form->addRow(divider(this));

    // The switches.
    auto *switches = new QVBoxLayout;
    // Makes and binds a check box but does not place it: the caller adds it to a layout, alone or
    // in a row with its picker. It captures the constructor's locals by reference, so it must not
    // outlive this call.
    const auto addSwitch = [&](const char *name, const QString &text, const Key<bool> &setting) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        bind(box, defaults, setting);
        return box;
    };
    auto *symbols = addSwitch("showSpecialSymbols", tr("Show special s&ymbols"), Keys::showSpecialSymbols);
    symbols->setToolTip(tr("Show spaces, tabs and line breaks at the start and end of items as visible symbols"));
    switches->addWidget(symbols);

    // Each switch is made before the picker it enables: Tab follows the order
    // things are made in, and reaches the switch first.
    auto *statusBar = addSwitch("showInStatusBar", tr("Show tray &icon"), Keys::showInStatusBar);
    auto *menuIcon = new QComboBox(this);
    menuIcon->setObjectName(QStringLiteral("menuIcon"));
    menuIcon->setAccessibleName(tr("Tray icon"));
    menuIcon->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The entries are added here because they carry icons, while the other pickers are handed to
    // bind() empty. The icon comes from the services when they provide a function for it,
    // otherwise from the theme.
    for (const auto icon : allCases<MenuIcon>())
        menuIcon->addItem(services.menuIcon ? services.menuIcon(icon) : themeMenuIcon(icon), displayName(icon));
    bind(menuIcon, defaults, Keys::menuIcon);
    switches->addLayout(switchRow(statusBar, menuIcon, defaults, Keys::showInStatusBar));

    switches->addWidget(addSwitch(
        "showRecentCopyInMenuBar", tr("Show the &recent copy beside the tray icon"), Keys::showRecentCopyInMenuBar));

    auto *search = addSwitch("showSearch", tr("Show s&earch field"), Keys::showSearch);
    auto *visibility = new QComboBox(this);
    visibility->setObjectName(QStringLiteral("searchVisibility"));
    visibility->setAccessibleName(tr("When the search field shows"));
    visibility->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bind(visibility, defaults, Keys::searchVisibility);
    switches->addLayout(switchRow(search, visibility, defaults, Keys::showSearch));

    switches->addWidget(addSwitch("showTitle", tr("Show &title before the search field"), Keys::showTitle));
    switches->addWidget(addSwitch("showApplicationIcons", tr("Show &application icons"), Keys::showApplicationIcons));
    switches->addWidget(addSwitch("showFooter", tr("Show &footer"), Keys::showFooter));

    auto *warning
        = noteLabel(tr("Without the footer, open the settings from the tray menu or with Ctrl+, in the popup."), this);
    warning->setObjectName(QStringLiteral("openPreferencesWarning"));
    // This is a copy of the policy, so the change counts only once it is set back on the label.
    auto policy = warning->sizePolicy();
    policy.setRetainSizeWhenHidden(true); // keeps its place either way
    warning->setSizePolicy(policy);
    // Shown exactly while the footer is not.
    defaults.observe(
        Keys::showFooter, warning, [warning](bool shown) { warning->setVisible(!shown); },
        Defaults::Observe::initialAndChanges);
    switches->addWidget(warning);
    form->addRow(switches);
    keepNaturalWidths(this);
    setMinimumWidth(450);
}

QString AppearanceSettingsPane::title() const
{
    return tr("Appearance");
}

QIcon AppearanceSettingsPane::icon() const
{
    return paneIcon(PaneIcon::appearance);
}

// The position in the result gives a screen its number, so no screen may be left out. A model that
// is empty or already listed is replaced by the screen's own name: two screens of model "A" named
// DP-1 and DP-2 give "A" and "DP-2".
QStringList AppearanceSettingsPane::systemScreenNames()
{
    QStringList names;
    for (const auto *screen : QGuiApplication::screens()) {
        const auto model = screen->model().trimmed();
        names << (model.isEmpty() || names.contains(model) ? screen->name() : model);
    }
    return names;
}

void AppearanceSettingsPane::setScreenNames(const QStringList &names)
{
    // The screen signals may come without any change in the names; the menu is then left as it is.
    if (names == m_screens)
        return;
    m_screens = names;
    rebuildPopupAt();
}

// Turns a stored number into a name: with two screens, 1 and 2 give the first and second name,
// while 0 and 3 both give "Active screen".
QString AppearanceSettingsPane::screenLabel(int screen) const
{
    // A screen that is gone: the popup opens on the active one instead.
    if (screen < 1 || screen > m_screens.size())
        return tr("Active screen");
    return m_screens[screen - 1];
}

// Without a screen, the stored one is left alone, so it is still there when a position that uses
// it is picked again. Passing 0 is different: it stores the active screen as the choice.
void AppearanceSettingsPane::choose(PopupPosition position, std::optional<int> screen)
{
    auto &defaults = m_services.defaults;
    // The screen is written before the position, so whoever observes the position finds the
    // matching screen already stored. Equal values are not written again.
    if (screen && defaults.value(Keys::popupScreen) != *screen)
        defaults.setValue(Keys::popupScreen, *screen);
    if (defaults.value(Keys::popupPosition) != position)
        defaults.setValue(Keys::popupPosition, position);
}

// Makes the menu, the button's text and the visibility of the reset button from the stored values
// alone, so it can be called after any change, in any order.
void AppearanceSettingsPane::rebuildPopupAt()
{
    const auto &defaults = m_services.defaults;
    const auto current = defaults.value(Keys::popupPosition);
    const auto currentScreen = defaults.value(Keys::popupScreen);
    // With a single screen there is nothing to choose between, and the menu stays flat.
    const bool screenChoice = m_screens.size() >= 2;

    m_popupAtMenu->clear();
    // One group takes the entries of the menu and of its submenus, so a single check mark is
    // shared by all of them.
    auto *group = new QActionGroup(m_popupAtMenu);
    for (const auto position : allCases<PopupPosition>()) {
        const bool nested
            = screenChoice && (position == PopupPosition::center || position == PopupPosition::lastPosition);
        if (!nested) {
            auto *action = m_popupAtMenu->addAction(displayName(position));
            action->setCheckable(true);
            action->setChecked(position == current);
            group->addAction(action);
            // No screen goes with these entries, so the stored number is kept.
            connect(action, &QAction::triggered, this, [this, position] { choose(position, std::nullopt); });
            continue;
        }
        auto *submenu = m_popupAtMenu->addMenu(displayName(position));
        submenu->setObjectName(rawValue(position));
        // Runs one past the number of names, as 0 is the active screen: two screens give three
        // entries, 0, 1 and 2, and entry 2 takes its name from index 1.
        for (int screen = 0; screen <= m_screens.size(); ++screen) {
            auto *action = submenu->addAction(screen == 0 ? tr("Active screen") : m_screens[screen - 1]);
            action->setCheckable(true);
            action->setChecked(position == current && screen == currentScreen);
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, position, screen] { choose(position, screen); });
        }
    }

    // The button names the screen under the same conditions that gave the position a submenu.
    const bool withScreen
        = screenChoice && (current == PopupPosition::center || current == PopupPosition::lastPosition);
    m_popupAt->setText(withScreen ? tr("%1 (%2)", "where the popup opens, and on which screen")
                                        .arg(displayName(current), screenLabel(currentScreen))
                                  : displayName(current));
    // Only the visibility is decided here; whether the button is enabled is left to the observer
    // of windowPosition.
    m_reset->setVisible(current == PopupPosition::lastPosition);
}

} // namespace pastiva::settings
