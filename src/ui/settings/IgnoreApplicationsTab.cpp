/*
 * Shows the ids stored under Keys::ignoredApps as rows with a name and an icon. The setting is the
 * only source: add and removeSelected write a changed list, and the observer set up in the
 * constructor rebuilds the rows through showApplications. New ids come from a chooser that opens
 * on demand and reports through its accepted signal. Without installed applications to consult,
 * the tab still lists and removes ids but cannot add any by choosing.
 */
#include "ui/settings/IgnoreApplicationsTab.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/InstalledApplications.h"
#include "ui/settings/ApplicationChooser.h"
#include "ui/settings/ApplicationListIcons.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/SettingsBindings.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {

constexpr int idRole = Qt::UserRole;

} // namespace

QString IgnoreApplicationsTab::title()
{
    return tr("&Applications");
}

// m_icons is built from *m_list, so m_list must stay declared before it in the class. The list
// becomes its parent and deletes it.
IgnoreApplicationsTab::IgnoreApplicationsTab(
    Defaults &defaults, const InstalledApplications *applications, QWidget *parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_applications(applications)
    , m_list(new QListWidget(this))
    , m_add(iconButton("list-add", QStringLiteral("+"), tr("Add"), this))
    , m_icons(applications ? new ApplicationListIcons(*applications, *m_list) : nullptr)
{
    setObjectName(QStringLiteral("ignoredApps"));
    auto *layout = new QVBoxLayout(this);
    // Must precede the first filling of the list: ApplicationListIcons reads this size when it
    // asks for a drawing and keeps the result by file. At a device pixel ratio of 2 it requests 48
    // by 48 pixels.
    m_list->setIconSize(QSize(24, 24));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(withoutMnemonic(title()));
    layout->addWidget(m_list, 1);

    auto *remove = iconButton("list-remove", QStringLiteral("−"), tr("Remove"), this);
    auto *inverted = new QCheckBox(tr("I&gnore all applications except those listed"), this);
    inverted->setObjectName(QStringLiteral("ignoreAllAppsExceptListed"));
    bind(inverted, defaults, Keys::ignoreAllAppsExceptListed);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(2);
    controls->addWidget(m_add);
    controls->addWidget(remove);
    controls->addSpacing(12);
    controls->addWidget(inverted);
    controls->addStretch();
    layout->addLayout(controls);
    layout->addWidget(noteLabel(tr("Copies made in these applications are not recorded. Password managers usually mark "
                                   "their copies, which are never recorded either way."),
        this));

    auto *removeKey = new QAction(m_list);
    removeKey->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &IgnoreApplicationsTab::removeSelected);
    connect(remove, &QToolButton::clicked, this, &IgnoreApplicationsTab::removeSelected);
    connect(m_add, &QToolButton::clicked, this, &IgnoreApplicationsTab::choose);
    m_add->setEnabled(m_applications);

    // Also reports the present value, which fills the list for the first time, so the list and its
    // icons have to be ready by now.
    m_defaults.observe(
        Keys::ignoredApps, this, [this](const QStringList &) { showApplications(); },
        Defaults::Observe::initialAndChanges);
}

void IgnoreApplicationsTab::showApplications()
{
    // Remembered by id, not by row, so the selection follows its entry when rows before it go
    // away. If the entry itself was removed, no row is selected again.
    const auto selected = m_list->currentItem() ? m_list->currentItem()->data(idRole).toString() : QString();
    m_list->clear();
    for (const auto &id : m_defaults.value(Keys::ignoredApps)) {
        const auto location = m_applications ? m_applications->location(id) : std::nullopt;
        auto *item = new QListWidgetItem(id, m_list);
        // A location can only come from m_applications, and m_icons exists whenever that does, so
        // neither needs a check here.
        if (location) {
            item->setText(m_applications->name(*location));
            m_icons->setIcon(*item, *location);
        } else {
            // Not installed (any more): the id itself, marked as unknown.
            item->setIcon(QIcon::fromTheme(
                QStringLiteral("dialog-question"), style()->standardIcon(QStyle::SP_MessageBoxQuestion)));
        }
        // The text may be a display name, so removal relies on the id kept here.
        item->setData(idRole, id);
        item->setToolTip(id);
        item->setSizeHint(QSize(0, 32));
        if (id == selected)
            m_list->setCurrentItem(item);
    }
}

void IgnoreApplicationsTab::add(const QString &identifier)
{
    auto ids = m_defaults.value(Keys::ignoredApps);
    // Returning without a write also spares a needless rebuild.
    if (identifier.isEmpty() || ids.contains(identifier))
        return;
    ids << identifier;
    m_defaults.setValue(Keys::ignoredApps, ids);
}

void IgnoreApplicationsTab::removeSelected()
{
    const auto *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    auto ids = m_defaults.value(Keys::ignoredApps);
    // The id is read before the write, since the rebuild deletes the item. Nothing is written if
    // the id was no longer in the setting.
    if (ids.removeAll(item->data(idRole).toString()) > 0)
        m_defaults.setValue(Keys::ignoredApps, ids);
}

void IgnoreApplicationsTab::choose()
{
    if (!m_applications)
        return;
    // The connection is made together with the dialog; made at each opening, it would pile up and
    // call add several times for one choice.
    if (!m_chooser) {
        m_chooser = new ApplicationChooser(*m_applications, this);
        connect(m_chooser, &QDialog::accepted, this, [this] { add(m_chooser->chosen()); });
    }
    m_chooser->populate(m_defaults.value(Keys::ignoredApps));
    // Returns at once; the choice arrives later through accepted, and a cancelled dialog changes
    // nothing.
    m_chooser->open();
}

} // namespace pastiva::settings
