/*
 * Mirrors the tray icon into a desktop panel and brings the panel's clicks back to it. Changes of
 * the observed settings and of the panel's availability end in update(), which pushes the whole
 * state again. Opening the menu flattens it into entries with numeric ids and keeps the matching
 * actions in m_actions; the id chosen later is looked up there, so ids hold only for the menu last
 * shown.
 */
#include "app/panel/PanelIconItem.h"

#include "app/tray/StatusItem.h"
#include "app/tray/StatusMenu.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/PanelIcon.h"

#include <QAction>
#include <QMenu>

namespace pastiva {

namespace {

// Walks depth first, an id being the action's index in `actions`. For A, a submenu B holding C,
// then D, the ids are 0, 1, 2 and 3; C has parent 1, the others -1.
void appendEntries(QMenu &menu, int parent, QList<PanelMenuEntry> &entries, QList<QPointer<QAction>> &actions)
{
    // A submenu fills itself as it opens, as the tray's would.
    emit menu.aboutToShow();
    for (QAction *action : menu.actions()) {
        // Skipped before an id is given, so the ids stay without gaps.
        if (!action->isVisible())
            continue;
        const int id = int(actions.size());
        actions.append(action);
        PanelMenuEntry entry{id, parent, action->isSeparator() ? QString() : action->text().remove(u'&'),
            action->isEnabled(), action->isCheckable(), action->isChecked()};
        entries.append(entry);
        if (QMenu *submenu = action->menu())
            appendEntries(*submenu, id, entries, actions);
    }
}

} // namespace

PanelIconItem::PanelIconItem(PanelIcon &icon, tray::StatusItem &statusItem, Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_icon(icon)
    , m_statusItem(statusItem)
    , m_defaults(defaults)
{
    m_defaults.observe(Keys::showInStatusBar, this, [this](bool) { update(); });
    m_defaults.observe(Keys::menuIcon, this, [this](MenuIcon) { update(); });
    m_defaults.observe(Keys::ignoreEvents, this, [this](bool) { update(); });
    m_defaults.observe(Keys::enabledPasteboardTypes, this, [this](const StringSet &) { update(); });
    connect(&m_icon, &PanelIcon::availabilityChanged, this, [this](bool) { update(); });
    connect(&m_icon, &PanelIcon::clicked, this,
        [this](Qt::MouseButton button, EventModifierFlags modifiers, const QRect &geometry) {
            if (button == Qt::LeftButton)
                m_statusItem.click(modifiers, geometry, [this] { openMenu(); });
            else if (button == Qt::RightButton)
                openMenu();
        });
    connect(&m_icon, &PanelIcon::menuEntryChosen, this, [this](int id) {
        // The panel answers later: an id outside the list is ignored, and so is an action deleted
        // since, whose QPointer is null.
        if (id >= 0 && id < m_actions.size() && m_actions[id])
            m_actions[id]->trigger();
    });
    update();
}

QList<PanelMenuEntry> PanelIconItem::entriesOf(QMenu &menu, QList<QPointer<QAction>> &actions)
{
    QList<PanelMenuEntry> entries;
    actions.clear();
    appendEntries(menu, -1, entries, actions);
    return entries;
}

void PanelIconItem::update()
{
    // Told before the early return, so that the tray icon comes back when the panel goes away.
    m_statusItem.setShownInPanel(m_icon.isAvailable() && m_defaults.value(Keys::showInStatusBar));
    if (!m_icon.isAvailable())
        return;
    m_icon.show(m_defaults.value(Keys::showInStatusBar), rawValue(m_defaults.value(Keys::menuIcon)),
        m_statusItem.isDisabled(), QString());
}

void PanelIconItem::openMenu()
{
    // m_actions is refilled before the panel gets the entries, so a choice finds its action.
    m_icon.showMenu(entriesOf(m_statusItem.menu(), m_actions));
}

} // namespace pastiva
