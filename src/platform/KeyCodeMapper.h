#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace pastiva {

// Keys and X11 keycodes (evdev code + 8) on the current keyboard layout and
// on the US QWERTY layout.
//
// A key's identity is the Qt::Key of what it types with no modifier, letters
// in upper case (Qt::Key_Z for the key left of X on US, Qt::Key_Y on German;
// Cyrillic letters by their upper-case code point), or the named key
// (Backspace, Return, Enter for keypad Enter, the arrows, F-keys, ...).
// Layout-independent shortcuts compare these identities.
//
// Main thread only. Answers come from tables that the backend keeps in step
// with the layout, so every call is cheap and may be made on each key press.
class KeyCodeMapper : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The key that the keycode produces on the current layout with no
    // modifier; none when it produces no key this interface names.
    virtual std::optional<Qt::Key> key(unsigned int keyCode) const = 0;
    // The text that the keycode types on the current layout with no modifier:
    // "p" for keycode 33 on US, "з" on Russian; empty for keys that type
    // nothing or a control character (BackSpace, Return, Escape, arrows).
    virtual QString character(unsigned int keyCode) const = 0;
    // The lowest keycode that produces `key` on the current layout with no
    // modifier (main keyboard before keypad); none when no key does.
    virtual std::optional<unsigned int> keyCode(Qt::Key key) const = 0;

    // The same on the US QWERTY layout, whatever the current one is: where a
    // shortcut is read by key position rather than by the letter it types.
    virtual std::optional<Qt::Key> qwertyKey(unsigned int keyCode) const = 0;
    virtual std::optional<unsigned int> qwertyKeyCode(Qt::Key key) const = 0;

    // The current layout's name as the keyboard configuration gives it
    // ("English (US)", "German", "Russian"), and whether it types the Latin
    // alphabet. On a non-Latin layout, Ctrl shortcuts follow the QWERTY
    // positions, as in other desktop applications.
    virtual QString layoutName() const = 0;
    virtual bool isLatinLayout() const = 0;

    // The text the keycode types with no modifier on the layout shortcut
    // letters are shown in: the current layout when it is Latin, otherwise
    // US QWERTY (matching qwertyKey(), which such layouts use for shortcuts).
    QString asciiCapableCharacter(unsigned int keyCode) const;

    // The key that types `character` (one character) with no modifier: its
    // upper case as a Qt::Key. None for an empty text, several characters
    // ("10") or a control character. Layout independent, since the key's
    // identity is the character itself.
    static std::optional<Qt::Key> keyForCharacter(QStringView character);

Q_SIGNALS:
    // The keymap or the active layout group changed; the answers above
    // already follow the new layout when this is emitted.
    void layoutChanged();
};

} // namespace pastiva
