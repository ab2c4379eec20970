#pragma once

#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsServices.h"

class QTableView;

namespace pastiva::settings {

class PinsTableModel;

// The pinned items: change a pin's key, give it an alias, edit its text, or
// delete it.
class PinsSettingsPane final : public SettingsPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PinsSettingsPane)

public:
    explicit PinsSettingsPane(const SettingsServices &services, QWidget *parent = nullptr);

    QString identifier() const override { return QStringLiteral("pins"); }
    QString title() const override;
    QIcon icon() const override;

    QTableView *table() const { return m_table; }
    PinsTableModel *model() const { return m_model; }
    // Deletes the selected pinned item; nothing without a selection.
    void deleteSelected();

protected:
    void showEvent(QShowEvent *event) override;

private:
    PinsTableModel *m_model;
    QTableView *m_table;
};

} // namespace pastiva::settings
