#pragma once

#include "core/settings/PopupPosition.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsServices.h"

#include <QStringList>

class QMenu;
class QPushButton;
class QToolButton;

namespace pastiva::settings {

// Where the popup opens and on which screen, how it looks, and the tray icon.
class AppearanceSettingsPane final : public SettingsPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearanceSettingsPane)

public:
    explicit AppearanceSettingsPane(const SettingsServices &services, QWidget *parent = nullptr);

    QString identifier() const override { return QStringLiteral("appearance"); }
    QString title() const override;
    QIcon icon() const override;

    // The screens as the popup placement numbers them (from 1), by name.
    // Follows the screens being attached and removed; tests set them.
    void setScreenNames(const QStringList &names);
    QPushButton *popupAtButton() const { return m_popupAt; }
    QMenu *popupAtMenu() const { return m_popupAtMenu; }

private:
    static QStringList systemScreenNames();
    void rebuildPopupAt();
    QString screenLabel(int screen) const;
    void choose(PopupPosition position, std::optional<int> screen);

    SettingsServices m_services;
    QStringList m_screens;
    QPushButton *m_popupAt;
    QMenu *m_popupAtMenu;
    QToolButton *m_reset;
};

} // namespace pastiva::settings
