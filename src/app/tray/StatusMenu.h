#pragma once

#include <QMenu>

#include <functional>

namespace pastiva::tray {

// The tray icon's menu: Preferences, About, updates and Quit.
class StatusMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusMenu)

public:
    struct Actions {
        std::function<void()> openPreferences;
        std::function<void()> openAbout;
        std::function<void()> checkForUpdates;
        std::function<void()> quit;
    };

    explicit StatusMenu(Actions actions, QWidget *parent = nullptr);

private:
    Actions m_actions;
};

} // namespace pastiva::tray
