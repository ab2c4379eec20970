#include "ui/settings/IgnoreSettingsPane.h"

#include "ui/settings/IgnoreApplicationsTab.h"
#include "ui/settings/IgnorePasteboardTypesTab.h"
#include "ui/settings/IgnoreRegexpsTab.h"
#include "ui/settings/IgnoreSecretsTab.h"
#include "ui/settings/PaneIcons.h"
#include "ui/settings/PaneWidgets.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pastiva::settings {

IgnoreSettingsPane::IgnoreSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
    , m_tabs(new QTabWidget(this))
    , m_applications(new IgnoreApplicationsTab(services.defaults, services.applications, m_tabs))
    , m_types(new IgnorePasteboardTypesTab(services.defaults, m_tabs))
    , m_regexps(new IgnoreRegexpsTab(services.defaults, m_tabs))
    , m_secrets(new IgnoreSecretsTab(services.defaults, m_tabs))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    m_tabs->addTab(m_applications, IgnoreApplicationsTab::title());
    m_tabs->addTab(m_types, IgnorePasteboardTypesTab::title());
    m_tabs->addTab(m_regexps, IgnoreRegexpsTab::title());
    m_tabs->addTab(m_secrets, IgnoreSecretsTab::title());
    m_tabs->setAccessibleName(tr("Ignore"));
    m_tabs->tabBar()->setAccessibleName(tr("Ignore"));
    m_tabs->setMinimumHeight(400);
    m_tabs->setMaximumWidth(650);
}

QString IgnoreSettingsPane::title() const
{
    return tr("Ignore");
}

QIcon IgnoreSettingsPane::icon() const
{
    return paneIcon(PaneIcon::ignore);
}

} // namespace pastiva::settings
