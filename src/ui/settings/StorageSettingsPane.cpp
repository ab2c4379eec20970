#include "ui/settings/StorageSettingsPane.h"

#include "core/settings/Keys.h"
#include "core/settings/StorageType.h"
#include "core/storage/SqliteDatabase.h"
#include "ui/settings/PaneIcons.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/SettingsBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {
constexpr const char *table = "StorageSettings";
}

StorageSettingsPane::StorageSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
    , m_services(services)
    , m_databaseSize(noteLabel(QString(), this))
{
    auto &defaults = services.defaults;
    auto *form = paneForm(this);

    auto *kinds = new QVBoxLayout;
    const std::tuple<const char *, const char *, const QStringList *> kindTexts[] = {
        {"files", "Files", &StorageType::files()},
        {"images", "Images", &StorageType::images()},
        {"text", "Text", &StorageType::text()},
    };
    for (const auto &[name, key, types] : kindTexts) {
        auto *box = new QCheckBox(text(table, key), this);
        box->setObjectName(QString::fromLatin1(name));
        // Partly checked shows a kind of which only some types are kept
        // (set by hand or from the command line); only the user changes that.
        box->setTristate(true);
        const Kind kind{box, types};
        m_kinds.push_back(kind);
        connect(box, &QCheckBox::clicked, this, [this, kind] { toggleKind(kind); });
        kinds->addWidget(box);
    }
    kinds->addWidget(noteLabel(text(table, "SaveDescription"), this));
    auto *saveLabel = new QLabel(text(table, "Save") + u':', this);
    saveLabel->setBuddy(m_kinds.front().box);
    form->addRow(saveLabel, kinds);
    defaults.observe(
        Keys::enabledPasteboardTypes, this, [this](const StringSet &) { showKinds(); },
        Defaults::Observe::initialAndChanges);
    form->addRow(divider(this));

    auto *size = new QSpinBox(this);
    size->setObjectName(QStringLiteral("size"));
    size->setRange(minimumSize, maximumSize);
    size->setToolTip(text(table, "SizeTooltip"));
    size->setAccessibleName(accessibleText(table, "Size"));
    size->setMinimumWidth(80);
    bind(size, defaults, Keys::size);
    m_databaseSize->setObjectName(QStringLiteral("databaseSize"));
    m_databaseSize->setToolTip(text(table, "CurrentSizeTooltip"));
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(size);
    sizeRow->addWidget(m_databaseSize, 1);
    auto *sizeLabel = new QLabel(text(table, "Size") + u':', this);
    sizeLabel->setBuddy(size);
    form->addRow(sizeLabel, sizeRow);

    auto *sortBy = new QComboBox(this);
    sortBy->setObjectName(QStringLiteral("sortBy"));
    sortBy->setMinimumWidth(160);
    sortBy->setToolTip(text(table, "SortByTooltip"));
    sortBy->setAccessibleName(accessibleText(table, "SortBy"));
    bind(sortBy, defaults, Keys::sortBy);
    auto *sortLabel = new QLabel(text(table, "SortBy") + u':', this);
    sortLabel->setBuddy(sortBy);
    form->addRow(sortLabel, sortBy);

    refreshDatabaseSize();
    keepNaturalWidths(this);
    setMinimumWidth(450);
}

QString StorageSettingsPane::title() const
{
    return text(table, "Title");
}

QIcon StorageSettingsPane::icon() const
{
    return paneIcon(PaneIcon::storage);
}

void StorageSettingsPane::showKinds()
{
    const auto enabled = m_services.defaults.value(Keys::enabledPasteboardTypes);
    for (const auto &kind : m_kinds) {
        const auto kept = std::count_if(
            kind.types->begin(), kind.types->end(), [&](const QString &type) { return enabled.contains(type); });
        const QSignalBlocker blocker(kind.box);
        kind.box->setCheckState(kept == 0               ? Qt::Unchecked
                : kept == qsizetype(kind.types->size()) ? Qt::Checked
                                                        : Qt::PartiallyChecked);
    }
}

void StorageSettingsPane::toggleKind(const Kind &kind)
{
    // A kind all kept is switched off; one partly or not kept is switched on whole.
    auto enabled = m_services.defaults.value(Keys::enabledPasteboardTypes);
    const bool allKept = std::all_of(
        kind.types->begin(), kind.types->end(), [&](const QString &type) { return enabled.contains(type); });
    for (const auto &type : *kind.types) {
        if (allKept)
            enabled.remove(type);
        else
            enabled.insert(type);
    }
    m_services.defaults.setValue(Keys::enabledPasteboardTypes, enabled);
    showKinds();
}

QString StorageSettingsPane::databaseSize(const QString &path)
{
    const auto bytes = SqliteDatabase::sizeOnDisk(path);
    return bytes ? QLocale().formattedDataSize(*bytes, 1, QLocale::DataSizeSIFormat) : QString();
}

QString StorageSettingsPane::databaseSizeText() const
{
    return m_databaseSize->text();
}

void StorageSettingsPane::refreshDatabaseSize()
{
    m_databaseSize->setText(databaseSize(m_services.databasePath));
}

void StorageSettingsPane::showEvent(QShowEvent *event)
{
    refreshDatabaseSize();
    SettingsPage::showEvent(event);
}

} // namespace pastiva::settings
