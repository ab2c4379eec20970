#include "app/tray/StatusMenu.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace pastiva::tray {

namespace {
QString text(const char *key, const char *comment)
{
    return QCoreApplication::translate("Localizable", key, comment);
}
} // namespace

StatusMenu::StatusMenu(Actions actions, QWidget *parent)
    : QMenu(parent)
    , m_actions(std::move(actions))
{
    // The shortcuts are shown as on every Linux application menu; they act
    // while the menu is open.
    auto *preferences
        = addAction(text("Preferences…", "preferences_menu"), this, [this] { m_actions.openPreferences(); });
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addAction(text("About Pastiva", "about_menu"), this, [this] { m_actions.openAbout(); });
    addSeparator();
    addAction(text("Check for Updates…", "updates_menu"), this, [this] { m_actions.checkForUpdates(); });
    auto *quit = addAction(text("Quit Pastiva", "quit_menu"), this, [this] { m_actions.quit(); });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

} // namespace pastiva::tray
