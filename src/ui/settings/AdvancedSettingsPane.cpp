/*
 * Builds a settings page of three check boxes, each bound to its own key in the shared defaults,
 * with notes and shell commands for the first one set beneath it. The constructor does the work
 * and the page adds no fields of its own: the widgets are its children and live as long as it
 * does. Labels, notes and commands are looked up under one table name.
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

namespace {
constexpr const char *table = "AdvancedSettings";
}

AdvancedSettingsPane::AdvancedSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
{
    auto &defaults = services.defaults;
    auto *layout = new QVBoxLayout(this);
    // Keeps the rows packed at the top when the window is taller than they need.
    layout->setAlignment(Qt::AlignTop);

    auto *turnOff = new QCheckBox(text(table, "TurnOff"), this);
    // Object names are fixed identifiers, unlike the labels, which change with the language.
    turnOff->setObjectName(QStringLiteral("turnOff"));
    bind(turnOff, defaults, Keys::ignoreEvents);
    layout->addWidget(turnOff);
    layout->addWidget(noteLabel(text(table, "TurnOffDescription"), this));
    // The command is itself an entry of the text table, so changing what is shown here means
    // changing that entry.
    layout->addWidget(commandLabel(text(table, "TurnOffShellScript"), this));
    layout->addWidget(noteLabel(text(table, "TurnOffViaMenuIconDescription"), this));
    layout->addWidget(commandLabel(text(table, "TurnOffNextShellScript"), this));
    layout->addWidget(divider(this));

    auto *clearOnQuit = new QCheckBox(text(table, "ClearHistoryOnQuit"), this);
    clearOnQuit->setObjectName(QStringLiteral("clearOnQuit"));
    clearOnQuit->setToolTip(text(table, "ClearHistoryOnQuitTooltip"));
    bind(clearOnQuit, defaults, Keys::clearOnQuit);
    layout->addWidget(clearOnQuit);

    auto *clearSystem = new QCheckBox(text(table, "ClearSystemClipboard"), this);
    clearSystem->setObjectName(QStringLiteral("clearSystemClipboard"));
    clearSystem->setToolTip(text(table, "ClearSystemClipboardTooltip"));
    bind(clearSystem, defaults, Keys::clearSystemClipboard);
    layout->addWidget(clearSystem);
    setMinimumWidth(350);
    setMaximumWidth(650);
}

QString AdvancedSettingsPane::title() const
{
    return text(table, "Title");
}

QIcon AdvancedSettingsPane::icon() const
{
    return paneIcon(PaneIcon::advanced);
}

} // namespace pastiva::settings
