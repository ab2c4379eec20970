/*
 * Connects the editable list to a set of type names in the defaults. Each change copies the set,
 * alters the copy and writes it back, and the observer then has the base class rebuild its rows.
 * Reset takes the same way back to the rows.
 */
#include "ui/settings/IgnorePasteboardTypesTab.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/settings/PaneWidgets.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace pastiva::settings {

QString IgnorePasteboardTypesTab::title()
{
    return tr("Clipboard t&ypes");
}

IgnorePasteboardTypesTab::IgnorePasteboardTypesTab(Defaults &defaults, QWidget *parent)
    : EditableListTab(parent)
    , m_defaults(defaults)
{
    setObjectName(QStringLiteral("ignoredPasteboardTypes"));
    list()->setAccessibleName(withoutMnemonic(title()));
    auto *reset = new QPushButton(tr("&Reset"), this);
    reset->setObjectName(QStringLiteral("resetPasteboardTypes"));
    connect(reset, &QPushButton::clicked, this, [this] { m_defaults.reset(Keys::ignoredPasteboardTypes); });
    controls()->addStretch();
    controls()->addWidget(reset);
    addDescription(tr("Copies that carry any of these types are not recorded. Double-click a row to edit it."));
    // Fills the rows at once through the virtual values(), which reads m_defaults, so this cannot
    // move to the base constructor.
    m_defaults.observe(
        Keys::ignoredPasteboardTypes, this, [this](const StringSet &) { showValues(); },
        Defaults::Observe::initialAndChanges);
}

QStringList IgnorePasteboardTypesTab::values() const
{
    const auto types = m_defaults.value(Keys::ignoredPasteboardTypes);
    // A set has no dependable order; sorting gives each value a predictable row.
    QStringList sorted(types.begin(), types.end());
    sorted.sort();
    return sorted;
}

int IgnorePasteboardTypesTab::addValue()
{
    auto types = m_defaults.value(Keys::ignoredPasteboardTypes);
    // If the placeholder is still there from before, that row is edited again and nothing is
    // written.
    if (!types.contains(placeholder())) {
        types.insert(placeholder());
        m_defaults.setValue(Keys::ignoredPasteboardTypes, types);
    }
    // The place after sorting, not the end: with "abc" and "zzz" stored, the placeholder is row 1.
    return int(values().indexOf(placeholder()));
}

void IgnorePasteboardTypesTab::removeValue(const QString &value)
{
    auto types = m_defaults.value(Keys::ignoredPasteboardTypes);
    if (types.remove(value))
        m_defaults.setValue(Keys::ignoredPasteboardTypes, types);
}

void IgnorePasteboardTypesTab::replaceValue(const QString &stored, const QString &edited)
{
    // One write: a reader never sees the set without either value.
    auto types = m_defaults.value(Keys::ignoredPasteboardTypes);
    types.remove(stored);
    // If the edited text is already in the set, the two entries become one and the list gets a row
    // shorter.
    types.insert(edited);
    m_defaults.setValue(Keys::ignoredPasteboardTypes, types);
}

} // namespace pastiva::settings
