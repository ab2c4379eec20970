#pragma once

#include "core/popup/FooterItem.h"
#include "core/time/Scheduler.h"

#include <QList>
#include <QObject>

namespace pastiva {

class Defaults;

// The popup's five fixed actions, in this order: "clear", "clear_all",
// "preferences", "about", "quit". The two clear actions ask first unless the
// suppressClearAlert setting says not to. Main thread only.
class Footer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Footer)

public:
    // What the items do, supplied by whoever owns the history and the windows.
    struct Actions {
        std::function<void()> clear;
        std::function<void()> clearAll;
        std::function<void()> openPreferences;
        std::function<void()> openAbout;
        std::function<void()> quit;
    };

    Footer(Defaults &defaults, Actions actions, Scheduler &scheduler = Scheduler::main(), QObject *parent = nullptr);

    const QList<FooterItem *> &items() const { return m_items; }
    // The first item with this title; none for an unknown one.
    FooterItem *item(QStringView title) const;

    FooterItem *selectedItem() const { return m_selectedItem; }
    // Set through the app state's selection only. Marks the old item
    // unselected and the new one selected, also when it is the same item.
    void setSelectedItem(FooterItem *item);

    // The question the clear items ask, which the automation's clear asks too.
    static FooterItem::Confirmation clearQuestion();
    // The question of "clear_all", which takes the pinned items too.
    static FooterItem::Confirmation clearAllQuestion();
    // The suppressClearAlert setting, shared by the two clear items.
    const FooterItem::Binding &suppressClearAlert() const { return m_suppressClearAlert; }

    // Return on a selected item: an item with a question asks it unless the
    // setting suppresses it, otherwise the action runs.
    void runFromSelection(FooterItem &item) const;
    // A clear chord: runs the item, or asks, as its own suppression binding
    // says. False when there is no such item or it has no question or no
    // binding, so the key goes on as typing.
    bool runFromChord(QStringView title) const;

signals:
    void selectedItemChanged();

private:
    Defaults &m_defaults;
    const FooterItem::Binding m_suppressClearAlert;
    QList<FooterItem *> m_items;
    FooterItem *m_selectedItem = nullptr;
};

} // namespace pastiva
