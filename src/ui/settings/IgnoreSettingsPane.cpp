/*
 * Builds the settings page that gathers three ignore lists as tabs: applications, clipboard types
 * and patterns. The page only arranges them; each tab gets the same Defaults and handles its own
 * values.
 */
#include "ui/settings/IgnoreSettingsPane.h"

#include "ui/settings/IgnoreApplicationsTab.h"
#include "ui/settings/IgnorePasteboardTypesTab.h"
#include "ui/settings/IgnoreRegexpsTab.h"
#include "ui/settings/PaneIcons.h"
#include "ui/settings/PaneWidgets.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {
constexpr const char *table = "IgnoreSettings";
}

// The initializers run in the order the members are declared, so m_tabs exists before it is passed
// as parent to the three pages.
IgnoreSettingsPane::IgnoreSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
    , m_tabs(new QTabWidget(this))
    , m_applications(new IgnoreApplicationsTab(services.defaults, services.applications, m_tabs))
    , m_types(new IgnorePasteboardTypesTab(services.defaults, m_tabs))
    , m_regexps(new IgnoreRegexpsTab(services.defaults, m_tabs))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // The order of these calls is the order of the tabs on screen.
    m_tabs->addTab(m_applications, text(table, "ApplicationsTab"));
    m_tabs->addTab(m_types, text(table, "PasteboardTypesTab"));
    m_tabs->addTab(m_regexps, text(table, "RegexpTab"));
    m_tabs->setAccessibleName(accessibleText(table, "Title"));
    // The tab bar is a widget of its own and needs its own accessible name.
    m_tabs->tabBar()->setAccessibleName(accessibleText(table, "Title"));
    m_tabs->setMinimumHeight(400);
    m_tabs->setMaximumWidth(650);
}

QString IgnoreSettingsPane::title() const
{
    return text(table, "Title");
}

QIcon IgnoreSettingsPane::icon() const
{
    return paneIcon(PaneIcon::ignore);
}

} // namespace pastiva::settings
