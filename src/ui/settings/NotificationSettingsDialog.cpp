/*
 * Builds a small dialog with one checkbox for alerts and one for sounds, each tied to its key in
 * Defaults by bind. There is no OK or Cancel: the only button closes the dialog, and the class
 * keeps no state of its own. Its texts come from the table of the general settings.
 */
#include "ui/settings/NotificationSettingsDialog.h"

#include "core/settings/Keys.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/SettingsBindings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {
constexpr const char *table = "GeneralSettings";
}

NotificationSettingsDialog::NotificationSettingsDialog(Defaults &defaults, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("notificationSettings"));
    setWindowTitle(text(table, "NotificationsAndSoundsTitle"));
    auto *layout = new QVBoxLayout(this);

    auto *alerts = new QCheckBox(text(table, "NotificationAlerts"), this);
    alerts->setObjectName(QStringLiteral("notificationAlerts"));
    bind(alerts, defaults, Keys::notificationAlerts);
    layout->addWidget(alerts);
    auto *sounds = new QCheckBox(text(table, "NotificationSounds"), this);
    sounds->setObjectName(QStringLiteral("notificationSounds"));
    bind(sounds, defaults, Keys::notificationSounds);
    layout->addWidget(sounds);
    layout->addWidget(noteLabel(text(table, "NotificationsDescription"), this));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in QDialogButtonBox, so its click arrives as rejected, not
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

} // namespace pastiva::settings
