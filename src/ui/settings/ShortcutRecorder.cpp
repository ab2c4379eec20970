/*
 * Captures a key chord through an event filter on a button and stores it as a setting. A click
 * starts recording; the filter turns the key press into a scan code with modifiers, and record()
 * checks it against the setting's rules, tries the desktop grab for the popup shortcut and only
 * then writes it. An observer on the setting refreshes the button, so a value stored elsewhere
 * shows the same way. m_recording decides whether the filter acts and whether the button's text
 * may change, while m_refused and m_refusal remember a rejected chord so that its message can be
 * withdrawn later.
 */
#include "ui/settings/ShortcutRecorder.h"

#include "core/popup/KeyTranslation.h"
#include "core/presentation/ModifierDescription.h"
#include "core/settings/Defaults.h"
#include "platform/HotkeyService.h"
#include "platform/KeyCodeMapper.h"
#include "ui/settings/PaneWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {

// A modifier arrives as a key press of its own. For Ctrl+C the filter sees Key_Control first and
// skips it, then C with Ctrl held, which is the chord.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

// The key, store and mapper are held by reference and must outlive the recorder. The key is also
// compared by address, so pass the object in Keys itself, not a copy.
ShortcutRecorder::ShortcutRecorder(const Key<OptionalShortcut> &key, Defaults &defaults, const KeyCodeMapper &mapper,
    HotkeyService *hotkeys, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_defaults(defaults)
    , m_mapper(mapper)
    , m_hotkeys(hotkeys)
    , m_button(new QPushButton(this))
    , m_clear(new QToolButton(this))
    , m_message(problemLabel(this))
{
    setObjectName(key.name() + QStringLiteral("Recorder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(m_button);
    row->addWidget(m_clear);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(m_message);
    m_message->setObjectName(QStringLiteral("refusal"));

    m_button->setMinimumWidth(180);
    m_button->setAccessibleName(tr("%1 shortcut").arg(shortcutName(key)));
    // The filter sees the button's events first, so Space can be recorded as part of a chord
    // without clicking the button.
    m_button->installEventFilter(this);
    m_clear->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-clear"), style()->standardIcon(QStyle::SP_LineEditClearButton)));
    m_clear->setToolTip(tr("Remove the shortcut"));
    m_clear->setAccessibleName(tr("Remove the %1 shortcut").arg(shortcutName(key)));
    setFocusProxy(m_button);

    connect(m_button, &QPushButton::clicked, this, &ShortcutRecorder::startRecording);
    connect(m_clear, &QToolButton::clicked, this, &ShortcutRecorder::clear);
    // The observer also runs at once, so the button, the clear button and the message must exist
    // by now.
    m_defaults.observe(
        m_key, this,
        [this](const OptionalShortcut &) {
            // Another shortcut is stored: what was refused before is moot.
            withdrawRefusal();
            showStored();
        },
        Defaults::Observe::initialAndChanges);
    // A change to one of the other shortcuts may free the chord that was refused here.
    for (const auto *other : {&Keys::popupShortcut, &Keys::pinShortcut, &Keys::deleteShortcut}) {
        if (other != &m_key)
            m_defaults.observe(*other, this, [this](const OptionalShortcut &) { reviewRefusal(); });
    }
}

QString ShortcutRecorder::describe(const OptionalShortcut &shortcut, const KeyCodeMapper &mapper)
{
    if (!shortcut)
        return tr("None", "no shortcut");
    QString key;
    if (const auto qtKey = mapper.key(shortcut->keyCode))
        key = QKeySequence(*qtKey).toString(QKeySequence::PortableText);
    // Reached when the mapper knows no key for the code or the key has no text. Code 38 then reads
    // as the modifiers followed by "Key 38".
    if (key.isEmpty())
        key = tr("Key %1", "a key without a name, by its code").arg(shortcut->keyCode);
    return modifierDescription(shortcut->modifiers) + key;
}

QString ShortcutRecorder::label(const Key<OptionalShortcut> &key)
{
    if (&key == &Keys::popupShortcut)
        return tr("&Open", "the shortcut that opens the popup");
    if (&key == &Keys::pinShortcut)
        return tr("&Pin", "the shortcut that pins an item");
    // Every key but the popup and pin ones ends here, so a further shortcut needs a branch of its
    // own.
    return tr("&Delete", "the shortcut that deletes an item");
}

QString ShortcutRecorder::shortcutName(const Key<OptionalShortcut> &key)
{
    return withoutMnemonic(label(key));
}

QString ShortcutRecorder::refusal() const
{
    // isHidden() tells whether the label itself was hidden, so the answer is right even before the
    // window is shown. The old text stays in the label after hiding and must not be returned.
    return m_message->isHidden() ? QString() : m_message->text();
}

bool ShortcutRecorder::isGlobal() const
{
    return &m_key == &Keys::popupShortcut;
}

void ShortcutRecorder::showStored()
{
    // While recording, the button keeps its prompt even if the stored value changes.
    if (!m_recording)
        m_button->setText(describe(m_defaults.value(m_key), m_mapper));
    m_clear->setEnabled(m_defaults.value(m_key).has_value());
}

void ShortcutRecorder::startRecording()
{
    m_recording = true;
    withdrawRefusal();
    m_button->setText(tr("Type a shortcut…"));
    // The filter gets keys only while the button has the focus, and losing it ends the recording.
    m_button->setFocus(Qt::OtherFocusReason);
}

void ShortcutRecorder::stopRecording()
{
    // Cleared first, or showStored() would leave the prompt on the button.
    m_recording = false;
    showStored();
}

void ShortcutRecorder::refuse(const HotkeyShortcut &shortcut, const QString &reason, Refusal refusal)
{
    m_refused = shortcut;
    m_refusal = refusal;
    m_message->setText(reason);
    m_message->show();
}

void ShortcutRecorder::refuseByRule(const HotkeyShortcut &shortcut, const QString &problem)
{
    //: a refused shortcut, then why: "Shift+A needs Ctrl, Alt or Super held with it"
    refuse(shortcut, tr("%1 %2.").arg(describe(shortcut, m_mapper), problem), Refusal::byRule);
}

void ShortcutRecorder::withdrawRefusal()
{
    m_refused.reset();
    m_message->hide();
}

// Asks the rules again about the remembered chord. A refusal by the desktop stays, since a change
// to another setting says nothing about that grab.
void ShortcutRecorder::reviewRefusal()
{
    // Refused as another name's chord, which that name has given up since.
    if (m_refused && m_refusal == Refusal::byRule && m_key.refusal(m_refused, m_defaults).isEmpty())
        withdrawRefusal();
}

void ShortcutRecorder::record(const HotkeyShortcut &shortcut)
{
    // Done before the checks, so that each refusal below returns with the stored shortcut back on
    // the button.
    stopRecording();
    // The store's rules, which the command line and the settings file keep too.
    if (const auto problem = m_key.refusal(OptionalShortcut(shortcut), m_defaults); !problem.isEmpty()) {
        refuseByRule(shortcut, problem);
        return;
    }
    if (isGlobal() && m_hotkeys) {
        // Grabbed before it is stored, so a chord the desktop keeps for another
        // program never replaces one that works.
        m_hotkeys->setShortcut(m_key.storedName(), shortcut);
        if (m_hotkeys->isRefused(m_key.storedName())) {
            // The service was given the refused chord under this name, so the stored one is handed
            // back to it.
            m_hotkeys->setShortcut(m_key.storedName(), m_defaults.value(m_key));
            refuse(shortcut, tr("%1 is taken by another program on this desktop.").arg(describe(shortcut, m_mapper)),
                Refusal::byDesktop);
            return;
        }
    }
    // Withdrawn here too, so that the message goes even if storing the same chord again reports no
    // change.
    withdrawRefusal();
    m_defaults.setValue(m_key, OptionalShortcut(shortcut));
}

void ShortcutRecorder::clear()
{
    // Clicking a tool button does not take the focus by default, so a recording may still be
    // running. Left on, it would keep the prompt on the button.
    stopRecording();
    withdrawRefusal();
    if (isGlobal() && m_hotkeys)
        m_hotkeys->setShortcut(m_key.storedName(), std::nullopt);
    m_defaults.setValue(m_key, OptionalShortcut());
}

bool ShortcutRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button || !m_recording)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Qt sends this before it tries shortcuts. Accepting it makes the key come again as a
    // KeyPress, so Ctrl+1 can be recorded instead of switching panes.
    case QEvent::ShortcutOverride:
        // While recording, every key is ours: not the window's Escape, not a mnemonic.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto *press = static_cast<QKeyEvent *>(event);
        if (isModifierKey(press->key()))
            return true;
        if (press->key() == Qt::Key_Escape && press->modifiers() == Qt::NoModifier) {
            // Given up: what was refused on the way no longer matters.
            withdrawRefusal();
            stopRecording();
            return true;
        }
        // The key is kept by its native scan code, the form describe() looks up in the mapper.
        const HotkeyShortcut chord{
            press->nativeScanCode(), comparableModifiers(eventModifierFlags(press->modifiers()))};
        // A chord that is no shortcut at all (a plain key, Shift and a
        // letter) leaves the recorder waiting for one that is.
        if (const auto problem = m_key.refusal(OptionalShortcut(chord)); !problem.isEmpty()) {
            // This check is made without the store, so a clash with another shortcut is left to
            // record(). m_recording stays set for the next try.
            refuseByRule(chord, problem);
            return true;
        }
        record(chord);
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    // Unlike Escape, this leaves a refusal on show. The event is passed on so that the button can
    // drop its focus look.
    case QEvent::FocusOut:
        stopRecording();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pastiva::settings
