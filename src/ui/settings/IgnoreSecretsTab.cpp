#include "ui/settings/IgnoreSecretsTab.h"

#include "core/secrets/SecretKind.h"
#include "core/settings/Keys.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/SettingsBindings.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace pastiva::settings {

QString IgnoreSecretsTab::title()
{
    return tr("&Secrets");
}

IgnoreSecretsTab::IgnoreSecretsTab(Defaults &defaults, QWidget *parent)
    : QWidget(parent)
    , m_checkBox(new QCheckBox(tr("Do not keep copies that look like passwords, keys or card numbers"), this))
{
    setObjectName(QStringLiteral("ignoreSecrets"));
    bind(m_checkBox, defaults, Keys::ignoreSecrets);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_checkBox);
    layout->addWidget(noteLabel(tr("A notification says what such a copy looked like, and can keep it this once. "
                                   "Recognised anywhere in a copied text:"),
        this));
    QStringList kinds;
    for (const auto kind : SecretKinds::all()) {
        if (kind != SecretKind::randomToken)
            kinds << SecretKinds::plural(kind);
    }
    auto *list = new QLabel(QStringLiteral("\u2022 ") + kinds.join(QStringLiteral("\n\u2022 ")), this);
    list->setObjectName(QStringLiteral("secretKinds"));
    list->setTextFormat(Qt::PlainText);
    list->setIndent(12);
    layout->addWidget(list);
    layout->addWidget(noteLabel(tr("And a copy that is one long random-looking word, as generated passwords and keys "
                                   "are."),
        this));
    layout->addStretch();
}

} // namespace pastiva::settings
