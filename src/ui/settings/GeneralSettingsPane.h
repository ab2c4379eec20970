#pragma once

#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsServices.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pastiva::settings {

class NotificationSettingsDialog;
class ShortcutRecorder;

// Launch at login, update checks, the three shortcuts, the search mode and
// what choosing an item does.
class GeneralSettingsPane final : public SettingsPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralSettingsPane)

public:
    explicit GeneralSettingsPane(const SettingsServices &services, QWidget *parent = nullptr);

    QString identifier() const override { return QStringLiteral("general"); }
    QString title() const override;
    QIcon icon() const override;

    ShortcutRecorder *recorder(const QString &name) const;
    QString modifiersText() const;
    // Why the autostart entry could not be changed; empty while it could.
    QString launchAtLoginError() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshLaunchAtLogin();
    void refreshModifiers();
    void openNotifications();

    SettingsServices m_services;
    QCheckBox *m_launchAtLogin;
    QLabel *m_launchError;
    // What the user asked of the autostart entry while it could not be changed.
    std::optional<bool> m_launchWanted;
    QLabel *m_modifiers;
    // In the order of the rows: popup, pin, delete.
    std::vector<ShortcutRecorder *> m_recorders;
    // Null until the dialog is first opened.
    NotificationSettingsDialog *m_notifications = nullptr;
};

} // namespace pastiva::settings
