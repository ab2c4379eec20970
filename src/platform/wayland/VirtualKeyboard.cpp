/*
 * Types key strokes into the compositor through a virtual keyboard object. keymapFor() picks the
 * keymap text, create() compiles it to check it and to find its modifier bits, then hands the same
 * text to the compositor in a memory file, and post() sends strokes that rely on those bits.
 * Requests go out on the shared WaylandDisplay, which must outlive the keyboard because the
 * destructor still sends through it.
 */
#include "platform/wayland/VirtualKeyboard.h"

#include "platform/wayland/WaylandDisplay.h"
#include "virtual-keyboard-unstable-v1-client.h"

#include <QElapsedTimer>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace pastiva::wayland {

namespace {

// The key state values of wl_keyboard, which the protocol reuses.
constexpr uint32_t released = 0;
constexpr uint32_t pressed = 1;

// Evdev codes are X11 key codes less 8.
constexpr unsigned int evdevOffset = 8;

struct KeymapDeleter {
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
struct ContextDeleter {
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};

// Turns a modifier's index in this keymap into its bit: index 2 gives 1 << 2 = 4. A modifier the
// keymap lacks gives 0, so it adds nothing when maskOf() combines the bits.
uint32_t modifierMask(xkb_keymap *keymap, const char *name)
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : uint32_t(1) << index;
}

// The keymap in a sealed-off file the compositor can map, with the NUL the
// protocol counts in its size.
int keymapFile(const QByteArray &keymap)
{
    const int fd = memfd_create("pastiva-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // The added NUL makes the file one byte longer than the keymap, which is why create()
    // announces keymap.size() + 1.
    const QByteArray text = keymap + '\0';
    qsizetype written = 0;
    // A write may take only part of the text, so each round goes on from the bytes already
    // written.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        written += n;
    }
    return fd;
}

// Milliseconds since the first call, as key events only need a common time base; the 32-bit value
// wraps after about 49 days.
uint32_t now()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return uint32_t(clock.elapsed());
}

} // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::create(WaylandDisplay &display, const QByteArray &keymap)
{
    wl_proxy *manager = display.virtualKeyboardManager();
    if (!manager || !display.seat() || keymap.isEmpty())
        return nullptr;
    std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    std::unique_ptr<xkb_keymap, KeymapDeleter> compiled(context
            ? xkb_keymap_new_from_buffer(context.get(), keymap.constData(), size_t(keymap.size()),
                XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
            : nullptr);
    // A keymap that does not compile gets no file, so both failures leave through the one check
    // below, before any request is made.
    const int fd = compiled ? keymapFile(keymap) : -1;
    if (fd < 0)
        return nullptr;
    const ModifierMasks masks{modifierMask(compiled.get(), XKB_MOD_NAME_SHIFT),
        modifierMask(compiled.get(), XKB_MOD_NAME_CTRL), modifierMask(compiled.get(), XKB_MOD_NAME_ALT),
        modifierMask(compiled.get(), XKB_MOD_NAME_LOGO)};
    auto *keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        reinterpret_cast<zwp_virtual_keyboard_manager_v1 *>(manager), display.seat());
    // libwayland duplicates the descriptor while queuing the request, so ours can be closed below.
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(keymap.size() + 1));
    display.flush();
    ::close(fd);
    return std::unique_ptr<VirtualKeyboard>(
        new VirtualKeyboard(display, reinterpret_cast<wl_proxy *>(keyboard), masks));
}

QByteArray VirtualKeyboard::keymapFor(const WaylandDisplay &display)
{
    if (!display.keymap().isEmpty())
        return display.keymap();
    // Without a keyboard on the seat (a headless compositor), the layout the
    // system's XKB settings name ($XKB_DEFAULT_LAYOUT, else "us").
    std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return {};
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap(
        xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return {};
    // xkbcommon allocates this string with malloc, hence free as the deleter. An empty result here
    // makes create() return null.
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    return text ? QByteArray(text.get()) : QByteArray();
}

VirtualKeyboard::VirtualKeyboard(WaylandDisplay &display, wl_proxy *keyboard, ModifierMasks masks)
    : m_display(display)
    , m_keyboard(keyboard)
    , m_masks(masks)
{
}

VirtualKeyboard::~VirtualKeyboard()
{
    zwp_virtual_keyboard_v1_destroy(reinterpret_cast<zwp_virtual_keyboard_v1 *>(m_keyboard));
    m_display.flush();
}

// With shift at 1 and ctrl at 4, Ctrl+Shift gives 5.
uint32_t VirtualKeyboard::maskOf(EventModifierFlags modifiers) const
{
    uint32_t mask = 0;
    if (modifiers.testFlag(EventModifier::shift))
        mask |= m_masks.shift;
    if (modifiers.testFlag(EventModifier::ctrl))
        mask |= m_masks.ctrl;
    if (modifiers.testFlag(EventModifier::alt))
        mask |= m_masks.alt;
    if (modifiers.testFlag(EventModifier::super))
        mask |= m_masks.super;
    return mask;
}

void VirtualKeyboard::post(unsigned int keyCode, EventModifierFlags modifiers)
{
    // The subtraction below is unsigned: 38 becomes 30, but 7 would wrap to a huge code.
    if (keyCode < evdevOffset)
        return;
    auto *keyboard = reinterpret_cast<zwp_virtual_keyboard_v1 *>(m_keyboard);
    const uint32_t mask = maskOf(modifiers);
    // Modifiers are set before the press so that it is read with them, and cleared after the
    // release so that they do not stick to later keys.
    zwp_virtual_keyboard_v1_modifiers(keyboard, mask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard, now(), keyCode - evdevOffset, pressed);
    zwp_virtual_keyboard_v1_key(keyboard, now(), keyCode - evdevOffset, released);
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    m_display.flush();
}

EventModifierFlags VirtualKeyboard::heldModifiers() const
{
    // Ours are released before post() returns.
    return {};
}

// Answers true at once whatever was asked, so true does not show that the user's own keys are up.
bool VirtualKeyboard::waitUntilReleased(EventModifierFlags, std::chrono::milliseconds)
{
    return true;
}

} // namespace pastiva::wayland
