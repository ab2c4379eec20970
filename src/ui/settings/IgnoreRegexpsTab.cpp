#include "ui/settings/IgnoreRegexpsTab.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/settings/PaneWidgets.h"

#include <QListWidget>

namespace pastiva::settings {

QString IgnoreRegexpsTab::title()
{
    return tr("Regular e&xpressions");
}

IgnoreRegexpsTab::IgnoreRegexpsTab(Defaults &defaults, QWidget *parent)
    : EditableListTab(parent)
    , m_defaults(defaults)
{
    setObjectName(QStringLiteral("ignoreRegexp"));
    list()->setAccessibleName(withoutMnemonic(title()));
    controls()->addStretch();
    addDescription(tr("Texts matching any of these regular expressions (ICU syntax) are not recorded. An invalid "
                      "expression is refused and shown in red."));
    m_defaults.observe(
        Keys::ignoreRegexp, this, [this](const QStringList &) { showValues(); }, Defaults::Observe::initialAndChanges);
}

// An empty text is passed without asking the store. Any other is wrapped in a list of one, so the
// answer concerns this pattern alone.
QString IgnoreRegexpsTab::problem(const QString &text) const
{
    // The store's own rule, with ICU's reason: the pattern must compile.
    return text.isEmpty() ? QString() : Keys::ignoreRegexp.refusal(QStringList{text});
}

QStringList IgnoreRegexpsTab::values() const
{
    return m_defaults.value(Keys::ignoreRegexp);
}

int IgnoreRegexpsTab::addValue()
{
    auto patterns = m_defaults.value(Keys::ignoreRegexp);
    patterns << example();
    m_defaults.setValue(Keys::ignoreRegexp, patterns);
    // The new entry is the last: with three patterns stored before, the result is 3.
    return int(patterns.size()) - 1;
}

void IgnoreRegexpsTab::removeValue(const QString &value)
{
    auto patterns = m_defaults.value(Keys::ignoreRegexp);
    // Takes out every equal entry, and skips the write when there was none.
    if (patterns.removeAll(value) > 0)
        m_defaults.setValue(Keys::ignoreRegexp, patterns);
}

void IgnoreRegexpsTab::replaceValue(const QString &stored, const QString &edited)
{
    // The edited pattern goes to the end, as a new entry would.
    auto patterns = m_defaults.value(Keys::ignoreRegexp);
    // Replacing p by r in [p, q] gives [q, r].
    patterns.removeAll(stored);
    patterns << edited;
    m_defaults.setValue(Keys::ignoreRegexp, patterns);
}

} // namespace pastiva::settings
