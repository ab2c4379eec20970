#pragma once

#include "app/tray/MenuIconImage.h"
#include "platform/EventModifierFlags.h"

#include <QObject>
#include <QRect>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace pastiva {

class AppState;
class Defaults;
class RecordingPause;
class TrayColours;
class TrayHostPresence;

namespace tray {

class StatusMenu;
class StatusMenuModel;

// The tray icon: its image follows the menuIcon setting and the palette, it
// looks paused while nothing is recorded, its tooltip carries the newest
// copy when asked to, and its clicks open the popup, switch recording or show
// the menu. Created as soon as a tray host is there, and not before, since Qt
// chooses between the two kinds of tray for good at the first icon.
class StatusItem final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusItem)

public:
    struct Actions {
        // Opens or closes the popup under the icon, whose area on the desktop
        // is given (the pointer's position where the tray does not tell it).
        std::function<void(const QRect &iconGeometry)> toggleUnderIcon;
        // None without an update feed: the menu then has no entry for it.
        std::function<void()> checkForUpdates;
    };

    // `colours`: none where the tray tells and shows nothing of them.
    StatusItem(AppState &appState, Defaults &defaults, TrayHostPresence &hosts, TrayColours *colours,
        RecordingPause &pause, Actions actions, QObject *parent = nullptr);
    ~StatusItem() override;

    // None until a tray host is there.
    QSystemTrayIcon *trayIcon() const { return m_trayIcon.get(); }
    // What the menu holds, for any panel that shows it.
    StatusMenuModel &menuModel() { return *m_menuModel; }
    // Made at its first use.
    StatusMenu &menu();
    // While the `ignoreEvents` setting is on, or no kind of content is kept.
    bool isDisabled() const;
    // The text shown with the icon: the newest copy, when showRecentCopyInMenuBar asks for it.
    const QString &title() const { return m_title; }
    // A left click on an icon of ours whose area on the desktop is given, with
    // `modifiers` held: the tray's, or one the desktop shows in its own panel,
    // which opens the menu its own way (none: the menu opens at the pointer).
    void click(EventModifierFlags modifiers, const QRect &iconGeometry, const std::function<void()> &openMenu = {});
    // While the desktop shows our icon in its own panel, a tray (GNOME's
    // AppIndicator extension, say) does not show a second one.
    void setShownInPanel(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followHosts(TrayHostPresence &hosts);
    void createTrayIcon();
    void handleActivation(QSystemTrayIcon::ActivationReason reason);
    QRect iconGeometry() const;
    void updateImage();
    void updateVisibility();
    IconVariant variant() const;
    void followTrayColours();
    void setTitle(const QString &title);
    void updateToolTip();
    void synchronizeMenuIconText();

    AppState &m_appState;
    Defaults &m_defaults;
    TrayColours *m_colours;
    RecordingPause &m_pause;
    Actions m_actions;
    std::unique_ptr<StatusMenuModel> m_menuModel;
    std::unique_ptr<StatusMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    QString m_title;
    QTimer m_colourCheck;
    std::optional<IconVariant> m_shownVariant;
    bool m_shownInPanel = false;
};

} // namespace tray
} // namespace pastiva
