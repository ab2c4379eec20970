/*
 * Lets the user pick one installed application from a list that can be filtered. populate() fills
 * the list, leaving out the applications the caller already has; typing runs filter(), which hides
 * rows and keeps the current item on a visible one. The result is read with chosen(), which
 * depends on the current item alone, as the OK button does.
 */
#include "ui/settings/ApplicationChooser.h"

#include "platform/InstalledApplications.h"
#include "ui/settings/ApplicationListIcons.h"
#include "ui/settings/PaneWidgets.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {
// Each item shows the name, which need not be unique, and carries the identifier under this role.
constexpr int idRole = Qt::UserRole;
} // namespace

ApplicationChooser::ApplicationChooser(const InstalledApplications &applications, QWidget *parent)
    : QDialog(parent)
    , m_applications(applications)
    , m_filter(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_icons(new ApplicationListIcons(applications, *m_list))
{
    setObjectName(QStringLiteral("applicationChooser"));
    setWindowTitle(tr("Choose an Application"));
    auto *layout = new QVBoxLayout(this);
    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setAccessibleName(tr("Filter"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);
    m_list->setIconSize(QSize(32, 32));
    m_list->setAccessibleName(tr("Applications"));
    layout->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    resize(420, 480);

    connect(m_filter, &QLineEdit::textChanged, this, &ApplicationChooser::filter);
    // Return in the filter takes the match selected, the first unless the
    // user picked another.
    connect(m_filter, &QLineEdit::returnPressed, this, [this] {
        // With nothing to take, Return leaves the dialog open.
        if (!chosen().isEmpty())
            accept();
    });
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentItemChanged, this,
        [ok = buttons->button(QDialogButtonBox::Ok)](QListWidgetItem *current) { ok->setEnabled(current); });
    // The signal above comes only when the current item changes, so the starting state is set by
    // hand.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
}

// Skips the identifiers in `listed` and those without a location, then sorts by name, ignoring
// case, in the order of the user's language.
void ApplicationChooser::populate(const QStringList &listed)
{
    struct Entry {
        QString id, name, location;
    };
    std::vector<Entry> entries;
    for (const auto &id : m_applications.identifiers()) {
        if (listed.contains(id))
            continue;
        if (const auto location = m_applications.location(id))
            entries.push_back({id, m_applications.name(*location), *location});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(entries.begin(), entries.end(),
        [&](const Entry &a, const Entry &b) { return collator.compare(a.name, b.name) < 0; });

    m_list->clear();
    for (const auto &entry : entries) {
        // Giving the list as parent appends the item, so the rows keep the sorted order.
        auto *item = new QListWidgetItem(entry.name, m_list);
        m_icons->setIcon(*item, entry.location);
        item->setData(idRole, entry.id);
        item->setToolTip(entry.id);
    }
    // New items start out visible, so the full list shows whether or not this changes the text and
    // runs filter().
    m_filter->clear();
    m_filter->setFocus();
}

// A row stays when its name or its identifier contains the text, in any case. Empty text is
// contained in everything and brings all rows back.
void ApplicationChooser::filter(const QString &text)
{
    // Stays null when no row matches; the current item is then cleared, and OK is disabled with
    // it.
    QListWidgetItem *first = nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        auto *item = m_list->item(row);
        item->setHidden(!item->text().contains(text, Qt::CaseInsensitive)
            && !item->data(idRole).toString().contains(text, Qt::CaseInsensitive));
        if (!first && !item->isHidden())
            first = item;
    }
    // The selection stays on a match, so that what Return takes is shown.
    // Unfiltered, nothing is taken for the user.
    if (const auto *current = m_list->currentItem(); !text.isEmpty() && (!current || current->isHidden()))
        m_list->setCurrentItem(first);
}

// Empty when there is no current item or the filter hides it, so callers have to check for that.
QString ApplicationChooser::chosen() const
{
    const auto *item = m_list->currentItem();
    return item && !item->isHidden() ? item->data(idRole).toString() : QString();
}

} // namespace pastiva::settings
