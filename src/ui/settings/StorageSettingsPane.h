#pragma once

#include "core/settings/StorageKind.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsServices.h"

class QCheckBox;
class QLabel;

namespace pastiva::settings {

// Which kinds of content are kept, how many items, in which order, and how
// large the database has grown.
class StorageSettingsPane final : public SettingsPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StorageSettingsPane)

public:
    explicit StorageSettingsPane(const SettingsServices &services, QWidget *parent = nullptr);

    QString identifier() const override { return QStringLiteral("storage"); }
    QString title() const override;
    QIcon icon() const override;

    // The formatted size of the database on disk; empty when there is none yet.
    static QString databaseSize(const QString &path);
    QString databaseSizeText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Kind {
        QCheckBox *box;
        StorageKind kind;
    };
    void showKinds();
    void toggleKind(const Kind &kind);
    void refreshDatabaseSize();

    SettingsServices m_services;
    std::vector<Kind> m_kinds;
    QLabel *m_databaseSize;
};

} // namespace pastiva::settings
