#include "app/tray/StatusMenu.h"

#include "app/tray/StatusMenuModel.h"

namespace pastiva::tray {

StatusMenu::StatusMenu(StatusMenuModel &model, QWidget *parent)
    : QMenu(parent)
    , m_model(model)
{
    rebuild();
    connect(&m_model, &StatusMenuModel::changed, this, &StatusMenu::rebuild);
}

void StatusMenu::rebuild()
{
    clear();
    // clear() takes the submenus' entries, not the submenus themselves.
    qDeleteAll(std::exchange(m_submenus, {}));
    fill(*this, m_model.entries());
}

void StatusMenu::fill(QMenu &menu, const QList<StatusMenuEntry> &entries)
{
    using Kind = StatusMenuEntry::Kind;
    for (const auto &entry : entries) {
        switch (entry.kind) {
        case Kind::separator:
            menu.addSeparator();
            break;
        case Kind::note:
            menu.addAction(entry.text)->setEnabled(false);
            break;
        case Kind::submenu: {
            auto *submenu = new QMenu(entry.text, this);
            m_submenus << submenu;
            fill(*submenu, entry.children);
            menu.addMenu(submenu);
            break;
        }
        case Kind::action:
            // The shortcuts are shown as on every Linux application menu;
            // they act while the menu is open.
            auto *action = menu.addAction(entry.text, this, [this, id = entry.id] { m_model.trigger(id); });
            action->setShortcut(entry.shortcut);
            break;
        }
    }
}

} // namespace pastiva::tray
