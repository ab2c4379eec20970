#include "ui/settings/NotificationSettingsDialog.h"

#include "core/settings/Keys.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/SettingsBindings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace pastiva::settings {

NotificationSettingsDialog::NotificationSettingsDialog(Defaults &defaults, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("notificationSettings"));
    setWindowTitle(tr("Notifications and Sounds"));
    auto *layout = new QVBoxLayout(this);

    auto *alerts = new QCheckBox(tr("Show a &notification for each new copy"), this);
    alerts->setObjectName(QStringLiteral("notificationAlerts"));
    bind(alerts, defaults, Keys::notificationAlerts);
    layout->addWidget(alerts);
    auto *sounds = new QCheckBox(tr("Play a &sound for each new copy"), this);
    sounds->setObjectName(QStringLiteral("notificationSounds"));
    bind(sounds, defaults, Keys::notificationSounds);
    layout->addWidget(sounds);
    layout->addWidget(noteLabel(
        tr("The notifications go to your desktop's notification server; its own settings may silence them too."),
        this));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

} // namespace pastiva::settings
