/*
 * Builds the form for what the history keeps: the kinds of copies, how many items and for how
 * long, their order and whether they are encrypted. Number fields, the combo box and the
 * encryption box are each tied to one setting when they are made. The kind boxes instead share one
 * set of enabled types, so a click goes through toggleKind() to the store and showKinds() redraws
 * them all from there. The database size comes from the disk, not from a setting, and is read at
 * construction and at each show event.
 */
#include "ui/settings/StorageSettingsPane.h"

#include "core/settings/Keys.h"
#include "core/settings/StorageType.h"
#include "core/storage/SqliteDatabase.h"
#include "ui/settings/NumberField.h"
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

Qt::CheckState checkState(StorageKind::Kept kept)
{
    // With no default case, a compiler can warn when a new enumerator is not handled. The return
    // after the switch covers a value outside the enumeration.
    switch (kept) {
    case StorageKind::Kept::none:
        return Qt::Unchecked;
    case StorageKind::Kept::partly:
        return Qt::PartiallyChecked;
    case StorageKind::Kept::wholly:
        return Qt::Checked;
    }
    return Qt::Unchecked;
}

} // namespace

StorageSettingsPane::StorageSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
    , m_services(services)
    , m_databaseSize(noteLabel(QString(), this))
{
    auto &defaults = services.defaults;
    auto *form = paneForm(this);

    auto *kinds = new QVBoxLayout;
    const std::tuple<const char *, QString, const QStringList *> kindTexts[] = {
        {"files", tr("&Files"), &StorageType::files()},
        {"images", tr("&Images"), &StorageType::images()},
        {"text", tr("&Text"), &StorageType::text()},
    };
    for (const auto &[name, label, types] : kindTexts) {
        auto *box = new QCheckBox(label, this);
        box->setObjectName(QString::fromLatin1(name));
        // Partly checked shows a kind kept only in part; only clicks change it.
        box->setTristate(true);
        m_kinds.push_back({box, StorageKind(*types)});
        // The index is captured by value after the push, so it stays right while later rounds
        // append: the second box is pushed, the size is 2 and its lambda keeps 1.
        connect(box, &QCheckBox::clicked, this, [this, index = m_kinds.size() - 1] { toggleKind(m_kinds[index]); });
        kinds->addWidget(box);
    }
    kinds->addWidget(noteLabel(tr("Only copies of the kinds switched on are recorded. A kind shown partly on keeps "
                                  "some of its types: click it to keep them all."),
        this));
    auto *saveLabel = new QLabel(tr("Save", "the kinds of copies recorded") + u':', this);
    saveLabel->setBuddy(m_kinds.front().box);
    form->addRow(saveLabel, kinds);
    // Runs at once as well, so it must come after the loop has filled m_kinds. One observer serves
    // all the boxes because they share the setting.
    defaults.observe(
        Keys::enabledPasteboardTypes, this, [this](const StringSet &) { showKinds(); },
        Defaults::Observe::initialAndChanges);
    form->addRow(divider(this));

    auto *size = new NumberField(Keys::size, defaults, this);
    size->setObjectName(QStringLiteral("sizeField"));
    size->spinBox()->setObjectName(QStringLiteral("size"));
    size->spinBox()->setToolTip(tr("How many unpinned items the history keeps"));
    // The same text as the visible label but without its mnemonic mark, so a screen reader gets
    // "Size" and not "Si&ze".
    size->spinBox()->setAccessibleName(withoutMnemonic(tr("Si&ze")));
    size->spinBox()->setMinimumWidth(80);
    m_databaseSize->setObjectName(QStringLiteral("databaseSize"));
    m_databaseSize->setToolTip(tr("The size of the history database on disk"));
    size->addBeside(m_databaseSize, 1);
    auto *sizeLabel = new QLabel(tr("Si&ze") + u':', this);
    sizeLabel->setBuddy(size->spinBox());
    form->addRow(sizeLabel, size);

    auto *forget = new NumberField(Keys::forgetAfterDays, defaults, this);
    forget->setObjectName(QStringLiteral("forgetAfterDaysField"));
    forget->spinBox()->setObjectName(QStringLiteral("forgetAfterDays"));
    // Qt shows this text instead of the number, and without the suffix, when the spin box stands
    // at its minimum. Any other value reads like "7 days".
    forget->spinBox()->setSpecialValueText(tr("Never", "forget items after"));
    forget->spinBox()->setSuffix(tr(" days"));
    forget->spinBox()->setToolTip(tr("Unpinned items not copied for this many days are removed; pins are kept"));
    forget->spinBox()->setAccessibleName(withoutMnemonic(tr("Forget &after")));
    forget->spinBox()->setMinimumWidth(80);
    auto *forgetLabel = new QLabel(tr("Forget &after") + u':', this);
    forgetLabel->setBuddy(forget->spinBox());
    form->addRow(forgetLabel, forget);

    auto *sortBy = new QComboBox(this);
    sortBy->setObjectName(QStringLiteral("sortBy"));
    sortBy->setMinimumWidth(160);
    sortBy->setToolTip(tr("The order of the items in the popup"));
    sortBy->setAccessibleName(withoutMnemonic(tr("S&ort by")));
    // The box is still empty, so bind() fills it from the enumeration. Items added before this
    // call would have to follow the same order, since bind() matches them by index.
    bind(sortBy, defaults, Keys::sortBy);
    auto *sortLabel = new QLabel(tr("S&ort by") + u':', this);
    sortLabel->setBuddy(sortBy);
    form->addRow(sortLabel, sortBy);

    form->addRow(divider(this));
    auto *encrypt = new QCheckBox(tr("&Encrypt the history on disk"), this);
    encrypt->setObjectName(QStringLiteral("encryptHistory"));
    // A click only stores the setting; the pane itself does not touch the history.
    bind(encrypt, defaults, Keys::encryptHistory);
    auto *encryption = new QVBoxLayout;
    encryption->addWidget(encrypt);
    encryption->addWidget(noteLabel(tr("Copies and titles are sealed with a key kept in the desktop's keyring. "
                                       "Switching rewrites the whole history."),
        this));
    form->addRow(QString(), encryption);

    // The label was created empty. Filling it here lets databaseSizeText() answer before the pane
    // is first shown.
    refreshDatabaseSize();
    keepNaturalWidths(this);
    setMinimumWidth(450);
}

QString StorageSettingsPane::title() const
{
    return tr("Storage");
}

QIcon StorageSettingsPane::icon() const
{
    return paneIcon(PaneIcon::storage);
}

void StorageSettingsPane::showKinds()
{
    for (const auto &[box, kind] : m_kinds) {
        // setCheckState() does not emit clicked, so redrawing cannot lead back into toggleKind().
        // The blocker holds back the box's other signals too.
        const QSignalBlocker blocker(box);
        box->setCheckState(checkState(kind.kept(m_services.defaults)));
    }
}

void StorageSettingsPane::toggleKind(const Kind &kind)
{
    kind.kind.toggle(m_services.defaults);
    // By now the click has moved the box to Qt's next state, for instance from unchecked to partly
    // checked, which need not match the store. Reading the store again puts the right mark on
    // every box.
    showKinds();
}

// Gives an empty text when no size can be had. Otherwise it uses units of 1000 and one decimal in
// the user's locale: 1536000 bytes become "1.5 MB" in an English one.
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

// Nothing in the pane watches the database, so the size is read again on each show event and does
// not follow growth while the pane stays open.
void StorageSettingsPane::showEvent(QShowEvent *event)
{
    refreshDatabaseSize();
    SettingsPage::showEvent(event);
}

} // namespace pastiva::settings
