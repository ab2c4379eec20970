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

ShortcutRecorder::ShortcutRecorder(const Key<OptionalShortcut> &key, Defaults &defaults, const KeyCodeMapper &mapper,
    HotkeyService *hotkeys, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_defaults(defaults)
    , m_mapper(mapper)
    , m_hotkeys(hotkeys)
    , m_button(new QPushButton(this))
    , m_clear(new QToolButton(this))
    , m_message(noteLabel(QString(), this))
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
    m_message->hide();
    m_message->setForegroundRole(QPalette::WindowText);

    m_button->setMinimumWidth(180);
    m_button->setAccessibleName(tr("%1 shortcut").arg(shortcutName(key)));
    m_button->installEventFilter(this);
    m_clear->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-clear"), style()->standardIcon(QStyle::SP_LineEditClearButton)));
    m_clear->setToolTip(tr("Remove the shortcut"));
    m_clear->setAccessibleName(tr("Remove the %1 shortcut").arg(shortcutName(key)));
    setFocusProxy(m_button);

    connect(m_button, &QPushButton::clicked, this, &ShortcutRecorder::startRecording);
    connect(m_clear, &QToolButton::clicked, this, &ShortcutRecorder::clear);
    m_defaults.observe(
        m_key, this, [this](const OptionalShortcut &) { showStored(); }, Defaults::Observe::initialAndChanges);
}

QString ShortcutRecorder::describe(const OptionalShortcut &shortcut, const KeyCodeMapper &mapper)
{
    if (!shortcut)
        return tr("None", "no shortcut");
    QString key;
    if (const auto qtKey = mapper.key(shortcut->keyCode))
        key = QKeySequence(*qtKey).toString(QKeySequence::PortableText);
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
    return tr("&Delete", "the shortcut that deletes an item");
}

QString ShortcutRecorder::shortcutName(const Key<OptionalShortcut> &key)
{
    return withoutMnemonic(label(key));
}

QString ShortcutRecorder::refusal() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

bool ShortcutRecorder::isGlobal() const
{
    return &m_key == &Keys::popupShortcut;
}

void ShortcutRecorder::showStored()
{
    if (!m_recording)
        m_button->setText(describe(m_defaults.value(m_key), m_mapper));
    m_clear->setEnabled(m_defaults.value(m_key).has_value());
}

void ShortcutRecorder::startRecording()
{
    m_recording = true;
    m_message->hide();
    m_button->setText(tr("Type a shortcut…"));
    m_button->setFocus(Qt::OtherFocusReason);
}

void ShortcutRecorder::stopRecording()
{
    m_recording = false;
    showStored();
}

void ShortcutRecorder::refuse(const QString &reason)
{
    m_message->setText(reason);
    m_message->show();
}

const Key<OptionalShortcut> *ShortcutRecorder::holder(const HotkeyShortcut &shortcut) const
{
    const auto wanted = HotkeyShortcut{shortcut.keyCode, comparableModifiers(shortcut.modifiers)};
    for (const auto *other : {&Keys::popupShortcut, &Keys::pinShortcut, &Keys::deleteShortcut}) {
        if (other == &m_key)
            continue;
        const auto taken = m_defaults.value(*other);
        if (taken && HotkeyShortcut{taken->keyCode, comparableModifiers(taken->modifiers)} == wanted)
            return other;
    }
    return nullptr;
}

void ShortcutRecorder::record(const HotkeyShortcut &shortcut)
{
    stopRecording();
    if (const auto *other = holder(shortcut)) {
        refuse(tr("%1 is already the %2 shortcut.").arg(describe(shortcut, m_mapper), shortcutName(*other)));
        return;
    }
    if (isGlobal() && m_hotkeys) {
        // Grabbed before it is stored, so a chord the desktop keeps for another
        // program never replaces one that works.
        m_hotkeys->setShortcut(m_key.storedName(), shortcut);
        if (m_hotkeys->isRefused(m_key.storedName())) {
            m_hotkeys->setShortcut(m_key.storedName(), m_defaults.value(m_key));
            refuse(tr("%1 is taken by another program on this desktop.").arg(describe(shortcut, m_mapper)));
            return;
        }
    }
    m_message->hide();
    m_defaults.setValue(m_key, OptionalShortcut(shortcut));
}

void ShortcutRecorder::clear()
{
    stopRecording();
    m_message->hide();
    if (isGlobal() && m_hotkeys)
        m_hotkeys->setShortcut(m_key.storedName(), std::nullopt);
    m_defaults.setValue(m_key, OptionalShortcut());
}

bool ShortcutRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button || !m_recording)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // While recording, every key is ours: not the window's Escape, not a mnemonic.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto *press = static_cast<QKeyEvent *>(event);
        if (isModifierKey(press->key()))
            return true;
        if (press->key() == Qt::Key_Escape && press->modifiers() == Qt::NoModifier) {
            stopRecording();
            return true;
        }
        const auto modifiers = eventModifierFlags(press->modifiers());
        const bool functionKey = press->key() >= Qt::Key_F1 && press->key() <= Qt::Key_F35;
        if (comparableModifiers(modifiers) == EventModifierFlags() && !functionKey) {
            // A plain key would be taken from every application.
            refuse(tr("Hold Ctrl, Alt, Shift or Super with the key."));
            return true;
        }
        record(HotkeyShortcut{press->nativeScanCode(), comparableModifiers(modifiers)});
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    case QEvent::FocusOut:
        stopRecording();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pastiva::settings
