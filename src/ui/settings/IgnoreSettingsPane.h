#pragma once

#include "ui/settings/SettingsPage.h"
#include "ui/settings/SettingsServices.h"

class QTabWidget;

namespace pastiva::settings {

class IgnoreApplicationsTab;
class IgnorePasteboardTypesTab;
class IgnoreRegexpsTab;
class IgnoreSecretsTab;

// What is never recorded: copies from chosen applications, of chosen types,
// or whose text matches chosen patterns.
class IgnoreSettingsPane final : public SettingsPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IgnoreSettingsPane)

public:
    explicit IgnoreSettingsPane(const SettingsServices &services, QWidget *parent = nullptr);

    QString identifier() const override { return QStringLiteral("ignore"); }
    QString title() const override;
    QIcon icon() const override;

    QTabWidget *tabs() const { return m_tabs; }
    IgnoreApplicationsTab *applications() const { return m_applications; }
    IgnorePasteboardTypesTab *pasteboardTypes() const { return m_types; }
    IgnoreRegexpsTab *regexps() const { return m_regexps; }
    IgnoreSecretsTab *secrets() const { return m_secrets; }

private:
    QTabWidget *m_tabs;
    IgnoreApplicationsTab *m_applications;
    IgnorePasteboardTypesTab *m_types;
    IgnoreRegexpsTab *m_regexps;
    IgnoreSecretsTab *m_secrets;
};

} // namespace pastiva::settings
