/*
 * Builds the general page once, in the constructor, as a form from top to bottom. The search mode
 * and paste switches are bound to the stored defaults, while the update controls work through
 * optional callbacks. The autostart box has no stored value of its own: refreshLaunchAtLogin reads
 * the real state after each click and each time the page is shown, and m_launchWanted remembers a
 * request that failed. The sentence about modifier keys is composed anew whenever one of the two
 * paste settings changes.
 */
#include "ui/settings/GeneralSettingsPane.h"

#include "core/presentation/ModifierDescription.h"
#include "core/settings/HistoryItemAction.h"
#include "core/settings/Keys.h"
#include "platform/LaunchAtLogin.h"
#include "ui/settings/NotificationSettingsDialog.h"
#include "ui/settings/PaneIcons.h"
#include "ui/settings/PaneWidgets.h"
#include "ui/settings/SettingsBindings.h"
#include "ui/settings/ShortcutRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {

// "Ctrl", not "Ctrl+": the modifiers text names the keys alone.
QString modifierNames(EventModifierFlags flags)
{
    // Drops a single trailing plus and leaves the ones between keys: "Ctrl+Shift+" becomes
    // "Ctrl+Shift". Text without a trailing plus is returned as it is.
    auto names = modifierDescription(flags);
    if (names.endsWith(u'+'))
        names.chop(1);
    return names;
}

} // namespace

GeneralSettingsPane::GeneralSettingsPane(const SettingsServices &services, QWidget *parent)
    : SettingsPage(parent)
    , m_services(services)
    , m_launchAtLogin(new QCheckBox(tr("Start at &login"), this))
    , m_launchError(problemLabel(this))
    , m_modifiers(noteLabel(QString(), this))
{
    auto &defaults = services.defaults;
    auto *form = paneForm(this);

    // Launch at login and updates.
    m_launchAtLogin->setObjectName(QStringLiteral("launchAtLogin"));
    m_launchError->setObjectName(QStringLiteral("launchAtLoginError"));
    // Uses clicked, not toggled: refreshLaunchAtLogin calls setChecked, which does not emit
    // clicked, so showing the real state never tries to change the entry again.
    connect(m_launchAtLogin, &QCheckBox::clicked, this, [this](bool checked) {
        QString error;
        if (!m_services.launchAtLogin.setEnabled(checked, &error)) {
            // Kept until the entry matches it or a later attempt succeeds; while it is set, the
            // error stays visible.
            m_launchWanted = checked;
            m_launchError->setText(tr("Cannot change the autostart entry: %1").arg(error));
        } else {
            m_launchWanted.reset();
        }
        // Runs after success and failure alike, so a box whose change was refused goes back to
        // what the system reports.
        refreshLaunchAtLogin();
    });
    auto *updates = new QCheckBox(tr("Check for &updates automatically"), this);
    updates->setObjectName(QStringLiteral("checkForUpdates"));
    auto *checkNow = new QPushButton(tr("Check &now"), this);
    checkNow->setObjectName(QStringLiteral("checkNow"));
    const auto &checks = services.updates;
    // Either callback may be absent. The box can be used only when the state can be both read and
    // written, and the check in the next statement keeps an absent reader from being called.
    updates->setEnabled(bool(checks.automaticallyChecks) && bool(checks.setAutomaticallyChecks));
    updates->setChecked(checks.automaticallyChecks && checks.automaticallyChecks());
    // The handlers go through m_services, the pane's own copy, because `checks` refers into the
    // constructor's argument, which need not exist any more when a click arrives.
    connect(updates, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_services.updates.setAutomaticallyChecks)
            m_services.updates.setAutomaticallyChecks(checked);
    });
    checkNow->setEnabled(bool(checks.checkNow));
    connect(checkNow, &QPushButton::clicked, this, [this] {
        if (m_services.updates.checkNow)
            m_services.updates.checkNow();
    });
    auto *first = new QVBoxLayout;
    first->addWidget(m_launchAtLogin);
    first->addWidget(m_launchError);
    auto *updateRow = new QHBoxLayout;
    updateRow->addWidget(updates);
    updateRow->addWidget(checkNow);
    updateRow->addStretch();
    first->addLayout(updateRow);
    // The absence of checkNow alone decides this, even if the other two callbacks are there. The
    // hidden widgets stay in the layout but take no space.
    if (!checks.checkNow) {
        // A build without an update feed: switches that could do nothing
        // would only puzzle.
        updates->hide();
        checkNow->hide();
        auto *note = noteLabel(tr("Updates come with your system's packages."), this);
        note->setObjectName(QStringLiteral("updatesNote"));
        first->addWidget(note);
    }
    form->addRow(first);
    form->addRow(divider(this));

    // The shortcuts.
    const std::pair<const Key<OptionalShortcut> *, QString> shortcuts[] = {
        {&Keys::popupShortcut, tr("The global shortcut that opens the popup")},
        {&Keys::pinShortcut, tr("Pins or unpins the selected item while the popup is open")},
        {&Keys::deleteShortcut, tr("Deletes the selected item while the popup is open")},
    };
    // One row for each key, in the order of the array. The label's buddy is the button inside the
    // recorder, so the label's mnemonic leads to the part that takes the focus. The recorders are
    // children of the pane; m_recorders only points to them for lookup by name.
    for (const auto &[key, tooltip] : shortcuts) {
        auto *recorder = new ShortcutRecorder(*key, defaults, services.keyCodeMapper, services.hotkeys, this);
        recorder->setToolTip(tooltip);
        recorder->button()->setToolTip(tooltip);
        auto *label = new QLabel(ShortcutRecorder::label(*key) + u':', this);
        label->setBuddy(recorder->button());
        form->addRow(label, recorder);
        m_recorders.push_back(recorder);
    }
    form->addRow(divider(this));

    // The search.
    auto *search = new QComboBox(this);
    search->setObjectName(QStringLiteral("searchMode"));
    search->setMinimumWidth(180);
    bind(search, defaults, Keys::searchMode);
    auto *searchLabel = new QLabel(tr("&Search") + u':', this);
    searchLabel->setBuddy(search);
    search->setAccessibleName(withoutMnemonic(tr("&Search")));
    form->addRow(searchLabel, search);
    form->addRow(divider(this));

    // What choosing an item does.
    auto *paste = new QCheckBox(tr("Paste &automatically"), this);
    paste->setObjectName(QStringLiteral("pasteByDefault"));
    bind(paste, defaults, Keys::pasteByDefault);
    auto *plain = new QCheckBox(tr("Paste &without formatting"), this);
    plain->setObjectName(QStringLiteral("removeFormattingByDefault"));
    bind(plain, defaults, Keys::removeFormattingByDefault);
    m_modifiers->setObjectName(QStringLiteral("modifiers"));
    auto *behavior = new QVBoxLayout;
    behavior->addWidget(paste);
    behavior->addWidget(plain);
    behavior->addWidget(m_modifiers);
    auto *behaviorLabel = new QLabel(tr("Behavior") + u':', this);
    behaviorLabel->setBuddy(paste);
    form->addRow(behaviorLabel, behavior);
    // The keys for each action depend on the stored settings, so a change to either one rewrites
    // the sentence. The direct call below fills it at the start, without relying on the observers
    // to report the present values.
    defaults.observe(Keys::pasteByDefault, this, [this](bool) { refreshModifiers(); });
    defaults.observe(Keys::removeFormattingByDefault, this, [this](bool) { refreshModifiers(); });
    refreshModifiers();
    form->addRow(divider(this));

    // Our own notification switches.
    auto *notifications = new QPushButton(tr("Notifica&tions and sounds…"), this);
    notifications->setObjectName(QStringLiteral("notificationsAndSounds"));
    notifications->setFlat(true);
    notifications->setCursor(Qt::PointingHandCursor);
    connect(notifications, &QPushButton::clicked, this, &GeneralSettingsPane::openNotifications);
    form->addRow(notifications);

    // Gives the box its first state and, as no request has failed yet, hides the empty error
    // label.
    refreshLaunchAtLogin();
    keepNaturalWidths(this);
    setMinimumWidth(450);
}

QString GeneralSettingsPane::title() const
{
    return tr("General");
}

QIcon GeneralSettingsPane::icon() const
{
    return paneIcon(PaneIcon::general);
}

ShortcutRecorder *GeneralSettingsPane::recorder(const QString &name) const
{
    // The suffix is added here: "popup" finds the recorder whose object name is "popupRecorder". A
    // name without a match gives null, which callers must check for.
    for (auto *recorder : m_recorders) {
        if (recorder->objectName() == name + QStringLiteral("Recorder"))
            return recorder;
    }
    return nullptr;
}

QString GeneralSettingsPane::modifiersText() const
{
    return m_modifiers->text();
}

void GeneralSettingsPane::showEvent(QShowEvent *event)
{
    // The autostart entry may have been changed outside the program.
    refreshLaunchAtLogin();
    SettingsPage::showEvent(event);
}

void GeneralSettingsPane::refreshLaunchAtLogin()
{
    // Example: the user ticks the box and the change fails, so m_launchWanted is true while
    // enabled is false; the box is cleared and the error shows. If the entry is found enabled at a
    // later showing, the two agree, the request is dropped and the error disappears. An empty
    // m_launchWanted equals neither true nor false, so it is left alone.
    const bool enabled = m_services.launchAtLogin.isEnabled();
    m_launchAtLogin->setChecked(enabled);
    // The entry became what the user asked for (mended outside Pastiva): the
    // error is history.
    if (m_launchWanted == enabled)
        m_launchWanted.reset();
    m_launchError->setVisible(m_launchWanted.has_value());
}

QString GeneralSettingsPane::launchAtLoginError() const
{
    // The label keeps its old text when it is hidden, so the hidden state, not the text, tells
    // whether there is an error.
    return m_launchError->isHidden() ? QString() : m_launchError->text();
}

void GeneralSettingsPane::refreshModifiers()
{
    // Read once, so that the three names in the sentence come from the same state of the settings.
    const auto settings = HistoryItemActionSettings::current(m_services.defaults);
    // The names are passed to a single arg call, which replaces the markers in one pass; a percent
    // sign within a name is not taken for a marker.
    m_modifiers->setText(
        tr("Choose an item with %1 held to copy it only, with %2 to paste it, with %3 to paste it without formatting.")
            .arg(modifierNames(modifierFlags(HistoryItemAction::copy, settings)),
                modifierNames(modifierFlags(HistoryItemAction::paste, settings)),
                modifierNames(modifierFlags(HistoryItemAction::pasteWithoutFormatting, settings))));
}

void GeneralSettingsPane::openNotifications()
{
    // Created at the first request and then reused; as a child of the pane it is destroyed with
    // it.
    if (!m_notifications)
        m_notifications = new NotificationSettingsDialog(m_services.defaults, this);
    m_notifications->show();
    // If the dialog is already open behind another window, show() changes nothing, so it is raised
    // and activated as well.
    m_notifications->raise();
    m_notifications->activateWindow();
}

} // namespace pastiva::settings
