#include "ui/settings/PinsSettingsPane.h"

#include "core/popup/AppState.h"
#include "ui/settings/PaneIcons.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/PinsDelegate.h"
#include "ui/settings/PinsTableModel.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace pastiva::settings {

PinsSettingsPane::PinsSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
    , m_model(new PinsTableModel(
          services.appState ? &services.appState->history() : nullptr, services.defaults, services.keyCodeMapper, this))
    , m_table(new QTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    m_table->setObjectName(QStringLiteral("pins"));
    m_table->setAccessibleName(tr("Pins"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new PinsDelegate(*m_model, m_table));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab leaves the table for the pane buttons; the arrows move between cells.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(PinsTableModel::key, QHeaderView::Fixed);
    m_table->horizontalHeader()->resizeSection(PinsTableModel::key, 60);
    m_table->horizontalHeader()->setSectionResizeMode(PinsTableModel::alias, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(PinsTableModel::content, QHeaderView::Stretch);
    m_table->setMinimumSize(500, 360);
    layout->addWidget(m_table, 1);
    layout->addWidget(noteLabel(tr("Double-click a cell to change a pin's key, give it an alias or edit its text. "
                                   "Delete removes the selected item."),
        this));

    auto *remove = new QAction(m_table);
    remove->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    remove->setShortcutContext(Qt::WidgetShortcut);
    m_table->addAction(remove);
    connect(remove, &QAction::triggered, this, &PinsSettingsPane::deleteSelected);
}

QString PinsSettingsPane::title() const
{
    return tr("Pins");
}

QIcon PinsSettingsPane::icon() const
{
    return paneIcon(PaneIcon::pins);
}

void PinsSettingsPane::deleteSelected()
{
    // Returns only rows selected in full, which the SelectRows behaviour ensures; single selection
    // leaves at most one.
    const auto rows = m_table->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        m_model->remove(rows.front().row());
}

void PinsSettingsPane::showEvent(QShowEvent *event)
{
    // Catches pins that changed without an itemsChanged signal. If the rows are still right, the
    // refresh does nothing and the selection stays.
    m_model->refresh();
    SettingsPage::showEvent(event);
}

} // namespace pastiva::settings
