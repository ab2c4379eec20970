#include "app/tray/StatusMenu.h"

#include <QKeySequence>

namespace pastiva::tray {

StatusMenu::StatusMenu(Actions actions, QWidget *parent)
    : QMenu(parent)
    , m_actions(std::move(actions))
{
    // The shortcuts are shown as on every Linux application menu; they act
    // while the menu is open.
    auto *preferences = addAction(tr("Preferences…"), this, [this] { m_actions.openPreferences(); });
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addAction(tr("About Pastiva"), this, [this] { m_actions.openAbout(); });
    addSeparator();
    addAction(tr("Check for Updates…"), this, [this] { m_actions.checkForUpdates(); });
    auto *quit = addAction(tr("Quit Pastiva"), this, [this] { m_actions.quit(); });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

} // namespace pastiva::tray
