/*
 * Lays out a settings page of three check boxes, each tied to one key of the shared defaults
 * through bind(), with notes and script commands beside the recording switch. The constructor does
 * all of the work: the widgets are children of the page, which keeps no pointers to them. The
 * title and icon are what the page gives for itself.
 */
#include "ui/settings/AdvancedSettingsPane.h"

#include "core/settings/Keys.h"
#include "ui/settings/PaneIcons.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/SettingsBindings.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace pastiva::settings {

AdvancedSettingsPane::AdvancedSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
{
    auto &defaults = services.defaults;
    auto *layout = new QVBoxLayout(this);
    // Without this the rows would spread out over a page taller than they need.
    layout->setAlignment(Qt::AlignTop);

    auto *turnOff = new QCheckBox(tr("&Turn off recording"), this);
    // Object names stay the same in each language, unlike the label, so a lookup by name does not
    // depend on the translation.
    turnOff->setObjectName(QStringLiteral("turnOff"));
    bind(turnOff, defaults, Keys::ignoreEvents);
    layout->addWidget(turnOff);
    layout->addWidget(noteLabel(
        tr("While recording is off, nothing you copy is added to the history. Scripts can switch it too:"), this));
    // The commands are typed as they stand in any language: not translated.
    layout->addWidget(commandLabel(QStringLiteral("pastiva defaults write ignoreEvents true"), this));
    layout->addWidget(noteLabel(tr("Alt+click the tray icon to switch recording off or on; Alt+Shift+click to skip "
                                   "only the next copy. From a script:"),
        this));
    // The order matters: && runs the second write only if the first succeeded, so recording is not
    // switched off without the flag that limits it to one copy.
    layout->addWidget(commandLabel(
        QStringLiteral("pastiva defaults write ignoreOnlyNextEvent true && pastiva defaults write ignoreEvents true"),
        this));
    layout->addWidget(divider(this));

    auto *clearOnQuit = new QCheckBox(tr("Clear history on &quit"), this);
    clearOnQuit->setObjectName(QStringLiteral("clearOnQuit"));
    clearOnQuit->setToolTip(tr("Removes every unpinned item when Pastiva quits"));
    bind(clearOnQuit, defaults, Keys::clearOnQuit);
    layout->addWidget(clearOnQuit);

    auto *clearSystem = new QCheckBox(tr("Clear the system &clipboard too"), this);
    clearSystem->setObjectName(QStringLiteral("clearSystemClipboard"));
    clearSystem->setToolTip(tr("Clearing the history also empties the clipboard"));
    bind(clearSystem, defaults, Keys::clearSystemClipboard);
    layout->addWidget(clearSystem);
    setMinimumWidth(350);
    setMaximumWidth(650);
}

QString AdvancedSettingsPane::title() const
{
    return tr("Advanced");
}

QIcon AdvancedSettingsPane::icon() const
{
    return paneIcon(PaneIcon::advanced);
}

} // namespace pastiva::settings
