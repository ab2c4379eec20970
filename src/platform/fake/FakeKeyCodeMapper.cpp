/*
 * Translates between keycodes and keys from tables in memory. The presets build a table from rows
 * of characters on consecutive keycodes, together with the named keys. One table is the current
 * layout, which a test may replace or edit; the other stays US QWERTY and answers the qwerty
 * lookups whatever the current layout is.
 */
#include "platform/fake/FakeKeyCodeMapper.h"

using namespace Qt::StringLiterals;

namespace pastiva {

namespace {

using Keys = QMap<unsigned int, FakeKeyCodeMapper::Mapping>;

// Consecutive keycodes typing the characters of `row`; a space in `row`
// stands for a dead key, which types nothing by itself.
void addRow(Keys &keys, unsigned int firstKeyCode, QStringView row)
{
    unsigned int keyCode = firstKeyCode;
    for (const QChar character : row) {
        // The empty mapping still uses up a keycode: in the German digit row "ß" lands on 20 and
        // the dead key after it on 21.
        if (character == u' ')
            keys.insert(keyCode, {});
        else
            keys.insert(keyCode, {KeyCodeMapper::keyForCharacter(QStringView(&character, 1)), QString(character)});
        ++keyCode;
    }
}

// Keycodes of the evdev keyboard; the letter rows are laid out as on US
// QWERTY (row starting at Q is 24, at A 38, at Z 52).
Keys namedKeys()
{
    Keys keys;
    const std::pair<unsigned int, Qt::Key> named[] = {
        {9, Qt::Key_Escape},
        {22, Qt::Key_Backspace},
        {23, Qt::Key_Tab},
        {36, Qt::Key_Return},
        {104, Qt::Key_Enter},
        {110, Qt::Key_Home},
        {111, Qt::Key_Up},
        {112, Qt::Key_PageUp},
        {113, Qt::Key_Left},
        {114, Qt::Key_Right},
        {115, Qt::Key_End},
        {116, Qt::Key_Down},
        {117, Qt::Key_PageDown},
        {119, Qt::Key_Delete},
    };
    for (const auto &[keyCode, key] : named)
        keys.insert(keyCode, {key, {}});
    // Space is entered by itself because addRow() would take it for a dead key.
    keys.insert(65, {Qt::Key_Space, u" "_s});
    return keys;
}

// A row must fit its gap, since a later insert replaces an earlier one: the 12 digit-row
// characters fill 10 to 21, and a thirteenth would overwrite Backspace on 22. In the same way the
// top row ends at 35, just before Return.
Keys latinKeys(QStringView digits, QStringView top, QStringView home, QStringView bottom)
{
    Keys keys = namedKeys();
    addRow(keys, 10, digits);
    addRow(keys, 24, top);
    addRow(keys, 38, home);
    addRow(keys, 52, bottom);
    return keys;
}

std::optional<unsigned int> lowestKeyCode(const FakeKeyCodeMapper::Layout &layout, Qt::Key key)
{
    // QMap runs in ascending keycode order, so the first match is the lowest. A mapping without a
    // key matches nothing.
    for (auto it = layout.keys.cbegin(); it != layout.keys.cend(); ++it) {
        if (it->key == key)
            return it.key();
    }
    return std::nullopt;
}

} // namespace

FakeKeyCodeMapper::Layout FakeKeyCodeMapper::us()
{
    Keys keys = latinKeys(u"1234567890-=", u"qwertyuiop[]", u"asdfghjkl;'`", u"zxcvbnm,./");
    // The home row ends at 49 and the bottom row starts at 52, so this key is placed separately.
    addRow(keys, 51, u"\\");
    return {u"English (US)"_s, true, keys};
}

FakeKeyCodeMapper::Layout FakeKeyCodeMapper::german()
{
    // The keys right of 0 and left of 1 are dead keys (acute, circumflex).
    Keys keys = latinKeys(u"1234567890ß ", u"qwertzuiopü+", u"asdfghjklöä ", u"yxcvbnm,.-");
    addRow(keys, 51, u"#");
    addRow(keys, 94, u"<");
    return {u"German"_s, true, keys};
}

FakeKeyCodeMapper::Layout FakeKeyCodeMapper::russian()
{
    Keys keys = latinKeys(u"1234567890-=", u"йцукенгшщзхъ", u"фывапролджэё", u"ячсмитьбю.");
    addRow(keys, 51, u"\\");
    // Marked as not Latin, as the letter rows type Cyrillic; the digit row equals the US one.
    return {u"Russian"_s, false, keys};
}

FakeKeyCodeMapper::FakeKeyCodeMapper(QObject *parent)
    : KeyCodeMapper(parent)
    , m_layout(us())
    , m_qwerty(us())
{
}

void FakeKeyCodeMapper::setLayout(Layout layout)
{
    m_layout = std::move(layout);
    // Emitted after the table is replaced, so that directly connected slots already read the new
    // layout.
    Q_EMIT layoutChanged();
}

void FakeKeyCodeMapper::setMapping(unsigned int keyCode, Mapping mapping)
{
    m_layout.keys.insert(keyCode, std::move(mapping));
    Q_EMIT layoutChanged();
}

std::optional<Qt::Key> FakeKeyCodeMapper::key(unsigned int keyCode) const
{
    // An unknown keycode yields an empty mapping, so it answers the same as a dead key: no key,
    // and no character in character().
    return m_layout.keys.value(keyCode).key;
}

QString FakeKeyCodeMapper::character(unsigned int keyCode) const
{
    return m_layout.keys.value(keyCode).character;
}

std::optional<unsigned int> FakeKeyCodeMapper::keyCode(Qt::Key key) const
{
    return lowestKeyCode(m_layout, key);
}

std::optional<Qt::Key> FakeKeyCodeMapper::qwertyKey(unsigned int keyCode) const
{
    // Keycode 29 types "z" in the German preset, but here it is still looked up in the US table,
    // where it types "y".
    return m_qwerty.keys.value(keyCode).key;
}

std::optional<unsigned int> FakeKeyCodeMapper::qwertyKeyCode(Qt::Key key) const
{
    return lowestKeyCode(m_qwerty, key);
}

} // namespace pastiva
