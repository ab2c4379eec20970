#include "platform/x11/XkbKeyCodeMapper.h"

#include "platform/x11/X11Display.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
// xkb.h names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

namespace pastiva::x11 {

// What one keycode does with no modifier.
struct KeyMapping {
    std::optional<Qt::Key> key;
    QString character;
    // Keypad keys come after the main block when looking up a key's keycode.
    bool keypad = false;
};

namespace {

struct NamedKey {
    xkb_keysym_t keysym;
    Qt::Key key;
};

// Keys that type no character (or a control character) by their names. The
// keypad's navigation keys, which is what they are without Num Lock, count as
// the keys they stand for.
constexpr std::array namedKeys{
    NamedKey{XKB_KEY_BackSpace, Qt::Key_Backspace},
    NamedKey{XKB_KEY_Tab, Qt::Key_Tab},
    NamedKey{XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
    NamedKey{XKB_KEY_Return, Qt::Key_Return},
    NamedKey{XKB_KEY_KP_Enter, Qt::Key_Enter},
    NamedKey{XKB_KEY_Escape, Qt::Key_Escape},
    NamedKey{XKB_KEY_Delete, Qt::Key_Delete},
    NamedKey{XKB_KEY_KP_Delete, Qt::Key_Delete},
    NamedKey{XKB_KEY_Insert, Qt::Key_Insert},
    NamedKey{XKB_KEY_KP_Insert, Qt::Key_Insert},
    NamedKey{XKB_KEY_Home, Qt::Key_Home},
    NamedKey{XKB_KEY_KP_Home, Qt::Key_Home},
    NamedKey{XKB_KEY_End, Qt::Key_End},
    NamedKey{XKB_KEY_KP_End, Qt::Key_End},
    NamedKey{XKB_KEY_Prior, Qt::Key_PageUp},
    NamedKey{XKB_KEY_KP_Prior, Qt::Key_PageUp},
    NamedKey{XKB_KEY_Next, Qt::Key_PageDown},
    NamedKey{XKB_KEY_KP_Next, Qt::Key_PageDown},
    NamedKey{XKB_KEY_Left, Qt::Key_Left},
    NamedKey{XKB_KEY_KP_Left, Qt::Key_Left},
    NamedKey{XKB_KEY_Up, Qt::Key_Up},
    NamedKey{XKB_KEY_KP_Up, Qt::Key_Up},
    NamedKey{XKB_KEY_Right, Qt::Key_Right},
    NamedKey{XKB_KEY_KP_Right, Qt::Key_Right},
    NamedKey{XKB_KEY_Down, Qt::Key_Down},
    NamedKey{XKB_KEY_KP_Down, Qt::Key_Down},
    NamedKey{XKB_KEY_KP_Begin, Qt::Key_Clear},
    NamedKey{XKB_KEY_Print, Qt::Key_Print},
    NamedKey{XKB_KEY_Pause, Qt::Key_Pause},
    NamedKey{XKB_KEY_Menu, Qt::Key_Menu},
    NamedKey{XKB_KEY_Caps_Lock, Qt::Key_CapsLock},
    NamedKey{XKB_KEY_Num_Lock, Qt::Key_NumLock},
    NamedKey{XKB_KEY_Scroll_Lock, Qt::Key_ScrollLock},
    NamedKey{XKB_KEY_Shift_L, Qt::Key_Shift},
    NamedKey{XKB_KEY_Shift_R, Qt::Key_Shift},
    NamedKey{XKB_KEY_Control_L, Qt::Key_Control},
    NamedKey{XKB_KEY_Control_R, Qt::Key_Control},
    NamedKey{XKB_KEY_Alt_L, Qt::Key_Alt},
    NamedKey{XKB_KEY_Alt_R, Qt::Key_Alt},
    NamedKey{XKB_KEY_Meta_L, Qt::Key_Meta},
    NamedKey{XKB_KEY_Meta_R, Qt::Key_Meta},
    NamedKey{XKB_KEY_Super_L, Qt::Key_Super_L},
    NamedKey{XKB_KEY_Super_R, Qt::Key_Super_R},
    NamedKey{XKB_KEY_ISO_Level3_Shift, Qt::Key_AltGr},
    NamedKey{XKB_KEY_Mode_switch, Qt::Key_Mode_switch},
};

bool isKeypadKeysym(xkb_keysym_t keysym)
{
    return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_9;
}

KeyMapping mappingOf(xkb_keysym_t keysym)
{
    KeyMapping mapping;
    mapping.keypad = isKeypadKeysym(keysym);
    for (const NamedKey &named : namedKeys) {
        if (named.keysym == keysym) {
            mapping.key = named.key;
            return mapping;
        }
    }
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F35) {
        mapping.key = static_cast<Qt::Key>(Qt::Key_F1 + int(keysym - XKB_KEY_F1));
        return mapping;
    }
    // Dead keys and other keysyms without a character stay unnamed.
    const char32_t codePoint = xkb_keysym_to_utf32(keysym);
    if (codePoint == 0 || !QChar::isPrint(codePoint))
        return mapping;
    mapping.character = QString::fromUcs4(&codePoint, 1);
    mapping.key = KeyCodeMapper::keyForCharacter(mapping.character);
    return mapping;
}

// The keycodes of `keymap` as they are with no modifier, each on the group
// `layoutOf` gives for it.
template <typename LayoutOf> std::vector<KeyMapping> tableOf(xkb_keymap *keymap, LayoutOf layoutOf)
{
    std::vector<KeyMapping> table;
    if (!keymap)
        return table;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    table.resize(last + 1);
    for (xkb_keycode_t keyCode = xkb_keymap_min_keycode(keymap); keyCode <= last; ++keyCode) {
        const xkb_layout_index_t layout = layoutOf(keyCode);
        if (layout == XKB_LAYOUT_INVALID)
            continue;
        const xkb_keysym_t *keysyms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, keyCode, layout, 0, &keysyms) == 1)
            table[keyCode] = mappingOf(keysyms[0]);
    }
    return table;
}

// A layout types Latin when its keys type (nearly) the whole alphabet with no
// modifier. Of the XKB data's layouts, the Latin ones type 22 to 26 of the
// letters a-z (Esperanto, Sámi and some African layouts put a few on other
// levels); Cyrillic, Greek, Arabic, Hebrew and Indic ones type none.
bool typesLatin(const std::vector<KeyMapping> &table)
{
    std::array<bool, 26> seen{};
    for (const KeyMapping &mapping : table) {
        if (mapping.character.size() == 1 && mapping.character.front() >= u'a' && mapping.character.front() <= u'z')
            seen[mapping.character.front().unicode() - u'a'] = true;
    }
    return std::count(seen.cbegin(), seen.cend(), true) >= 20;
}

const KeyMapping *mappingAt(const std::vector<KeyMapping> &table, unsigned int keyCode)
{
    return keyCode < table.size() ? &table[keyCode] : nullptr;
}

std::optional<unsigned int> keyCodeIn(const std::vector<KeyMapping> &table, Qt::Key key)
{
    std::optional<unsigned int> keypadKeyCode;
    for (unsigned int keyCode = 0; keyCode < table.size(); ++keyCode) {
        if (table[keyCode].key != key)
            continue;
        if (!table[keyCode].keypad)
            return keyCode;
        if (!keypadKeyCode)
            keypadKeyCode = keyCode;
    }
    return keypadKeyCode;
}

xkb_keymap *qwertyKeymap(xkb_context *context)
{
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap *keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        qWarning("The US keyboard layout could not be compiled from the XKB data; QWERTY key positions are unknown");
    return keymap;
}

// Changes of the keymap come as NewKeyboardNotify (setxkbmap) or MapNotify
// (xmodmap, single keys); a layout switch as a change of the group.
void selectEvents(xcb_connection_t *connection, int32_t deviceId)
{
    constexpr uint16_t events
        = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_KEY_ACTIONS
        | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_VIRTUAL_MODS;
    constexpr uint16_t groupParts = XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE
        | XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = groupParts;
    details.stateDetails = groupParts;
    xcb_xkb_select_events_aux(connection, xcb_xkb_device_spec_t(deviceId), events, 0, 0, mapParts, mapParts, &details);
    xcb_flush(connection);
}

// The server's keymap of the device and its state; false when either cannot
// be read.
bool readKeymap(
    xkb_context *context, xcb_connection_t *connection, int32_t deviceId, xkb_keymap **keymap, xkb_state **state)
{
    xkb_keymap *read = xkb_x11_keymap_new_from_device(context, connection, deviceId, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_state *readState = read ? xkb_x11_state_new_from_device(read, connection, deviceId) : nullptr;
    if (!readState) {
        xkb_keymap_unref(read);
        return false;
    }
    *keymap = read;
    *state = readState;
    return true;
}

} // namespace

XkbKeyCodeMapper::Keyboard::Keyboard(Keyboard &&other) noexcept
{
    swap(other);
}

XkbKeyCodeMapper::Keyboard &XkbKeyCodeMapper::Keyboard::operator=(Keyboard &&other) noexcept
{
    Keyboard(std::move(other)).swap(*this);
    return *this;
}

XkbKeyCodeMapper::Keyboard::~Keyboard()
{
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
    if (m_connection)
        xcb_disconnect(m_connection);
}

void XkbKeyCodeMapper::Keyboard::swap(Keyboard &other) noexcept
{
    std::swap(m_error, other.m_error);
    std::swap(m_connection, other.m_connection);
    std::swap(m_deviceId, other.m_deviceId);
    std::swap(m_xkbEventBase, other.m_xkbEventBase);
    std::swap(m_context, other.m_context);
    std::swap(m_keymap, other.m_keymap);
    std::swap(m_state, other.m_state);
}

XkbKeyCodeMapper::Keyboard XkbKeyCodeMapper::openKeyboard()
{
    Keyboard keyboard;
    keyboard.m_connection = connectToDisplay(nullptr, nullptr);
    if (xcb_connection_has_error(keyboard.m_connection) != 0)
        keyboard.m_error = u"cannot connect to the X display"_s;
    // The context reads the environment (XKB's log level and data folders),
    // so it is made here too: the reading thread then reads nothing from it
    // while Qt starts and changes it.
    keyboard.m_context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    return keyboard;
}

XkbKeyCodeMapper::Keyboard XkbKeyCodeMapper::readKeyboard(Keyboard keyboard)
{
    if (!keyboard.m_error.isEmpty())
        return keyboard;
    xcb_connection_t *connection = keyboard.m_connection;
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &keyboard.m_xkbEventBase, nullptr)
        == 0) {
        keyboard.m_error = u"the X display has no XKB extension"_s;
        return keyboard;
    }
    keyboard.m_deviceId = xkb_x11_get_core_keyboard_device_id(connection);
    if (keyboard.m_deviceId == -1 || !keyboard.m_context) {
        keyboard.m_error = u"cannot read the keyboard layout of the X display"_s;
        return keyboard;
    }
    // Asked for before the keymap is read: a change meanwhile is not missed.
    selectEvents(connection, keyboard.m_deviceId);
    if (!readKeymap(keyboard.m_context, connection, keyboard.m_deviceId, &keyboard.m_keymap, &keyboard.m_state))
        keyboard.m_error = u"cannot read the keyboard layout of the X display"_s;
    return keyboard;
}

XkbKeyCodeMapper::Keyboard XkbKeyCodeMapper::readKeyboard()
{
    return readKeyboard(openKeyboard());
}

std::unique_ptr<XkbKeyCodeMapper> XkbKeyCodeMapper::create(QString *error, QObject *parent)
{
    return create(readKeyboard(), error, parent);
}

std::unique_ptr<XkbKeyCodeMapper> XkbKeyCodeMapper::create(Keyboard keyboard, QString *error, QObject *parent)
{
    if (!keyboard.m_error.isEmpty()) {
        *error = keyboard.m_error;
        return nullptr;
    }
    std::unique_ptr<XkbKeyCodeMapper> mapper(new XkbKeyCodeMapper(std::move(keyboard), parent));
    mapper->buildCurrentTable();
    mapper->readEvents(); // those the first replies brought in with them
    return mapper;
}

std::unique_ptr<XkbKeyCodeMapper> XkbKeyCodeMapper::fromKeymap(const QByteArray &keymap, QObject *parent)
{
    Keyboard keyboard;
    keyboard.m_context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!keyboard.m_context)
        return nullptr;
    keyboard.m_keymap = xkb_keymap_new_from_buffer(keyboard.m_context, keymap.constData(), size_t(keymap.size()),
        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    keyboard.m_state = keyboard.m_keymap ? xkb_state_new(keyboard.m_keymap) : nullptr;
    if (!keyboard.m_state)
        return nullptr;
    std::unique_ptr<XkbKeyCodeMapper> mapper(new XkbKeyCodeMapper(std::move(keyboard), parent));
    mapper->buildCurrentTable();
    return mapper;
}

XkbKeyCodeMapper::XkbKeyCodeMapper(Keyboard keyboard, QObject *parent)
    : KeyCodeMapper(parent)
    , m_connection(std::exchange(keyboard.m_connection, nullptr))
    , m_deviceId(keyboard.m_deviceId)
    , m_xkbEventBase(keyboard.m_xkbEventBase)
    , m_context(std::exchange(keyboard.m_context, nullptr))
    , m_keymap(std::exchange(keyboard.m_keymap, nullptr))
    , m_state(std::exchange(keyboard.m_state, nullptr))
{
    // Compiling the US layout from the XKB files is a few milliseconds of
    // start-up otherwise; an XKB context is for one thread at a time, so the
    // compiling thread has its own.
    m_qwerty = std::async(std::launch::async, [] {
        xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        xkb_keymap *qwerty = context ? qwertyKeymap(context) : nullptr;
        auto table = tableOf(qwerty, [](xkb_keycode_t) { return xkb_layout_index_t(0); });
        xkb_keymap_unref(qwerty);
        xkb_context_unref(context);
        return table;
    }).share();

    if (!m_connection)
        return;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &XkbKeyCodeMapper::readEvents);
}

XkbKeyCodeMapper::~XkbKeyCodeMapper()
{
    delete m_notifier; // before its descriptor closes
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XkbKeyCodeMapper::loadKeymap()
{
    if (!m_context)
        return false;
    xkb_keymap *keymap = nullptr;
    xkb_state *state = nullptr;
    if (!readKeymap(m_context, m_connection, m_deviceId, &keymap, &state))
        return false;
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = state;
    buildCurrentTable();
    return true;
}

void XkbKeyCodeMapper::buildCurrentTable()
{
    m_group = xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE);
    m_current = tableOf(m_keymap, [this](xkb_keycode_t keyCode) { return xkb_state_key_get_layout(m_state, keyCode); });
    m_layoutName = QString::fromUtf8(xkb_keymap_layout_get_name(m_keymap, m_group));
    m_latin = typesLatin(m_current);
}

void XkbKeyCodeMapper::readEvents()
{
    bool changed = false;
    // Reloading talks to the server, which may queue further events without
    // waking the notifier, so read until a pass finds nothing new.
    for (;;) {
        bool keymapChanged = false;
        bool stateChanged = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The XKB event's kind is in the byte after the response type.
            if ((event->response_type & 0x7f) == m_xkbEventBase) {
                const auto *state = reinterpret_cast<const xcb_xkb_state_notify_event_t *>(event);
                if (state->deviceID == m_deviceId) {
                    if (state->xkbType == XCB_XKB_STATE_NOTIFY) {
                        xkb_state_update_mask(m_state, state->baseMods, state->latchedMods, state->lockedMods,
                            xkb_layout_index_t(state->baseGroup), xkb_layout_index_t(state->latchedGroup),
                            state->lockedGroup);
                        stateChanged = true;
                    } else if (state->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || state->xkbType == XCB_XKB_MAP_NOTIFY) {
                        keymapChanged = true;
                    }
                }
            }
            std::free(event);
        }
        if (keymapChanged) {
            changed = loadKeymap() || changed;
        } else if (stateChanged && xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE) != m_group) {
            buildCurrentTable();
            changed = true;
        } else {
            break;
        }
    }
    if (xcb_connection_has_error(m_connection) != 0)
        m_notifier->setEnabled(false); // the server is gone; keep the last layout
    if (changed)
        Q_EMIT layoutChanged();
}

std::optional<Qt::Key> XkbKeyCodeMapper::key(unsigned int keyCode) const
{
    const KeyMapping *mapping = mappingAt(m_current, keyCode);
    return mapping ? mapping->key : std::nullopt;
}

QString XkbKeyCodeMapper::character(unsigned int keyCode) const
{
    const KeyMapping *mapping = mappingAt(m_current, keyCode);
    return mapping ? mapping->character : QString();
}

std::optional<unsigned int> XkbKeyCodeMapper::keyCode(Qt::Key key) const
{
    return keyCodeIn(m_current, key);
}

std::optional<Qt::Key> XkbKeyCodeMapper::qwertyKey(unsigned int keyCode) const
{
    const KeyMapping *mapping = mappingAt(m_qwerty.get(), keyCode);
    return mapping ? mapping->key : std::nullopt;
}

std::optional<unsigned int> XkbKeyCodeMapper::qwertyKeyCode(Qt::Key key) const
{
    return keyCodeIn(m_qwerty.get(), key);
}

} // namespace pastiva::x11
