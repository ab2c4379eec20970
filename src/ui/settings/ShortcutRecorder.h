#pragma once

#include "core/settings/Keys.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace pastiva {

class Defaults;
class HotkeyService;
class KeyCodeMapper;

namespace settings {

// Records one key chord for a named shortcut ("popup", "pin", "delete"):
// click, press the chord, done. Escape while recording keeps the old one.
// A chord the store's rules refuse (no Ctrl, Alt or Super; another name's),
// or that the desktop will not let us grab for "popup", is refused, and the
// reason shown under the button until its cause is gone.
class ShortcutRecorder final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShortcutRecorder)

public:
    ShortcutRecorder(const Key<OptionalShortcut> &key, Defaults &defaults, const KeyCodeMapper &mapper,
        HotkeyService *hotkeys, QWidget *parent = nullptr);

    bool isRecording() const { return m_recording; }
    QString refusal() const;
    QPushButton *button() const { return m_button; }
    QToolButton *clearButton() const { return m_clear; }

    // Takes a recorded chord: stores it, or says why not.
    void record(const HotkeyShortcut &shortcut);
    void clear();

    static QString describe(const OptionalShortcut &shortcut, const KeyCodeMapper &mapper);
    // The name of `key`'s shortcut with its mnemonic, for the label beside it.
    static QString label(const Key<OptionalShortcut> &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The same without the mnemonic, for accessible names and messages.
    static QString shortcutName(const Key<OptionalShortcut> &key);
    void startRecording();
    void stopRecording();
    void showStored();
    bool isGlobal() const;
    enum class Refusal { byRule, byDesktop };
    void refuse(const HotkeyShortcut &shortcut, const QString &reason, Refusal refusal);
    void refuseByRule(const HotkeyShortcut &shortcut, const QString &problem);
    void withdrawRefusal();
    // Withdraws a refusal whose cause is gone.
    void reviewRefusal();

    const Key<OptionalShortcut> &m_key;
    Defaults &m_defaults;
    const KeyCodeMapper &m_mapper;
    HotkeyService *m_hotkeys;
    QPushButton *m_button;
    QToolButton *m_clear;
    QLabel *m_message;
    bool m_recording = false;
    std::optional<HotkeyShortcut> m_refused;
    Refusal m_refusal = Refusal::byRule;
};

} // namespace settings

} // namespace pastiva
