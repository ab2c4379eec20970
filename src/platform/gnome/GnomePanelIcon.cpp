/*
 * Connects the panel icon interface to the Shell extension in both directions. Requests to show
 * the icon or its menu pass straight through, while the extension's signals are converted to Qt's
 * buttons and the system's modifier flags and emitted again. No icon state is kept here.
 */
#include "platform/gnome/GnomePanelIcon.h"

#include "platform/gnome/ClutterModifiers.h"
#include "platform/gnome/ShellExtension.h"

namespace pastiva::gnome {

namespace {

Qt::MouseButton buttonFromClutter(uint button)
{
    switch (button) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    // A click with another button, such as 4, is still emitted, with NoButton.
    default:
        return Qt::NoButton;
    }
}

} // namespace

GnomePanelIcon::GnomePanelIcon(ShellExtension &shell, QObject *parent)
    : PanelIcon(parent)
    , m_shell(shell)
{
    // Any state but attached, missing included, is reported as unavailable, which agrees with
    // isAvailable().
    connect(&m_shell, &ShellExtension::stateChanged, this,
        [this](ShellExtension::State state) { emit availabilityChanged(state == ShellExtension::State::attached); });
    connect(&m_shell, &ShellExtension::panelIconClicked, this, [this](uint button, uint modifiers, const QRect &area) {
        emit clicked(buttonFromClutter(button), modifiersFromClutter(modifiers), area);
    });
    connect(&m_shell, &ShellExtension::panelMenuActivated, this, &PanelIcon::menuEntryChosen);
}

bool GnomePanelIcon::isAvailable() const
{
    return m_shell.isAttached();
}

void GnomePanelIcon::show(bool visible, const QString &image, bool faded, const QString &title)
{
    m_shell.setPanelIcon(visible, image, faded, title);
}

void GnomePanelIcon::showMenu(const QList<PanelMenuEntry> &entries)
{
    m_shell.showPanelMenu(entries);
}

} // namespace pastiva::gnome
