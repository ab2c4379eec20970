#pragma once

#include "core/history/History.h"
#include "core/popup/KeyEvent.h"
#include "core/settings/PopupPosition.h"

#include <QObject>

#include <functional>

namespace pastiva {

class Defaults;
class HotkeyService;
class PopupPanel;

// The popup's controller: opens and closes the panel for the global hotkey,
// lets the hotkey held down step through the list ("cycle": each press of its
// key moves on, releasing the modifiers chooses), and sizes the panel to its
// content. Without a panel the popup counts as closed. Main thread only.
class Popup final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Popup)

public:
    enum class State { toggle, cycle, opening };

    static constexpr double verticalPadding = 5;

    Popup(History &history, Defaults &defaults, QObject *parent = nullptr);

    // Registers the "popup" hotkey with `service`; "pin" and "delete" are only
    // ever matched inside the popup, never grabbed.
    void setHotkeyService(HotkeyService *service);
    void setPanel(PopupPanel *panel) { m_panel = panel; }
    // The modifiers held right now, for what key events cannot tell: a quick
    // tap of the hotkey is released before the panel has the keyboard.
    void setHeldModifiers(std::function<EventModifierFlags()> heldModifiers)
    {
        m_heldModifiers = std::move(heldModifiers);
    }
    // The modifiers held now, as the desktop's keyboard tells (set above),
    // else as Qt asks the window system. Under GNOME's Wayland XWayland may
    // not know yet of the keys held as our window takes the keyboard.
    EventModifierFlags heldModifiers() const;

    State state() const { return m_state; }

    bool needsResize() const { return m_needsResize; }
    void setNeedsResize(bool needsResize);
    // Asks for a resize later on the main thread, as list changes do.
    void requestResize();
    double height() const { return m_height; }
    double pinnedItemsHeight() const { return m_pinnedItemsHeight; }
    void setPinnedItemsHeight(double height) { m_pinnedItemsHeight = height; }
    // The bars above and below the list, measured by the panel's content.
    void setHeaderHeight(double height) { m_headerHeight = height; }
    void setFooterHeight(double height) { m_footerHeight = height; }

    void open(double height, PopupPosition position);
    void close();
    // Closes a presented panel, otherwise opens it (clicks and reopening).
    void toggle(PopupPosition position);
    bool isClosed() const;
    // After every close: back to toggle mode, with the global hotkey active.
    void reset();
    // The list measured itself: the panel follows.
    void resize(double height);

    // The global hotkey was pressed.
    void handleFirstKeyDown();
    // Events while the popup is up; true when they were consumed here.
    bool handleKeyDown(const KeyEvent &event);
    bool handleFlagsChanged(EventModifierFlags flags);

signals:
    void needsResizeChanged();
    // The hotkey's key, pressed with the popup up, is an item's shortcut: the
    // item is to be selected now; it is chosen once the event loop runs.
    void shortcutPressed(const DecoratorPtr &decorator);
    // The hotkey pressed again while held: the selection moves on, wrapping.
    void cycleStepped();
    // The modifiers let go after cycling: the selection is to be chosen.
    void cycleEnded();

private:
    bool isHotKeyCode(unsigned int keyCode) const;
    bool isHotKeyModifiers(EventModifierFlags flags) const;
    // Every modifier of the hotkey is held, others may be too.
    bool holdsHotKeyModifiers(EventModifierFlags flags) const;
    bool modifiersHeld() const;
    void setHotkeyEnabled(bool enabled);

    History &m_history;
    Defaults &m_defaults;
    HotkeyService *m_hotkeys = nullptr;
    PopupPanel *m_panel = nullptr;
    std::function<EventModifierFlags()> m_heldModifiers;

    bool m_needsResize = false;
    double m_height = 0;
    double m_headerHeight = 0;
    double m_pinnedItemsHeight = 0;
    double m_footerHeight = 0;
    State m_state = State::toggle;
};

} // namespace pastiva
