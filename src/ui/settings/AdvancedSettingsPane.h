#pragma once

#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsServices.h"

namespace pastiva::settings {

// Switching capture off, the other ways to do it, and what clearing empties.
class AdvancedSettingsPane final : public SettingsPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdvancedSettingsPane)

public:
    explicit AdvancedSettingsPane(const SettingsServices &services, QWidget *parent = nullptr);

    QString identifier() const override { return QStringLiteral("advanced"); }
    QString title() const override;
    QIcon icon() const override;
};

} // namespace pastiva::settings
