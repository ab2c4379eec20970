#pragma once

#include "core/history/History.h"
#include "core/popup/Footer.h"
#include "core/popup/Popup.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace pastiva {

// The state at the top of the popup: the history, the footer, the popup
// controller and the one selection, an id that names either a history item or
// a footer item. Main thread only.
class AppState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppState)

public:
    // What the windows of the ui and the application shell do; any may be absent.
    struct Windows {
        std::function<void()> openPreferences;
        std::function<void()> openAbout;
        std::function<void()> quit;
    };

    explicit AppState(const History::Dependencies &dependencies, QObject *parent = nullptr);
    ~AppState() override;

    History &history() { return *m_history; }
    Footer &footer() { return *m_footer; }
    Popup &popup() { return m_popup; }
    void setWindows(Windows windows) { m_windows = std::move(windows); }

    const std::optional<QUuid> &selection() const { return m_selection; }
    // Moves the selection and asks the list to scroll to it; runs on every
    // assignment, also of the same value.
    void setSelection(const std::optional<QUuid> &id);
    void selectWithoutScrolling(const std::optional<QUuid> &id);

    // The user put the selection where it is, with the navigation keys or the
    // pointer, since it last moved by any other means (opening, a search, a
    // deletion, a step of the held hotkey). Only such a selection runs a
    // footer action that destroys data.
    bool isSelectionUsersChoice() const { return m_selectionIsUsersChoice; }
    void markSelectionAsUsersChoice() { m_selectionIsUsersChoice = true; }

    const std::optional<QUuid> &scrollTarget() const { return m_scrollTarget; }
    void setScrollTarget(const std::optional<QUuid> &id);

    // While the keyboard steers, the pointer hovering rows does not move the
    // selection; the last hovered row is taken when keyboard steering ends.
    bool isKeyboardNavigating() const { return m_isKeyboardNavigating; }
    void setKeyboardNavigating(bool navigating);
    const std::optional<QUuid> &hoverSelectionWhileKeyboardNavigating() const { return m_hoverSelection; }
    void setHoverSelectionWhileKeyboardNavigating(const std::optional<QUuid> &id) { m_hoverSelection = id; }

    void highlightFirst();
    void highlightPrevious();
    void highlightNext(bool allowCycle = false);
    void highlightLast();
    // Acts on the selection, as the modifiers of the key that asked say;
    // with nothing selected, the search text becomes a copy.
    void select(EventModifierFlags modifiers = {});

    void openPreferences();
    void openAbout();
    void quit();

    // The newest copy's text for the tray: one line of at most 21 characters.
    QString menuIconText() const;
    bool searchVisible() const;

signals:
    void selectionChanged();
    void scrollTargetChanged();
    void keyboardNavigatingChanged();

private:
    void followHistory();
    void followPopup();
    void selectAfterSearch();
    void selectFromKeyboardNavigation(const std::optional<QUuid> &id);
    Decorators visibleItems() const;
    QList<FooterItem *> visibleFooterItems() const;
    std::optional<QUuid> firstVisibleFooterId() const;

    Clipboard &m_clipboard;
    Defaults &m_defaults;
    std::optional<QUuid> m_scrollTarget;
    std::optional<QUuid> m_selection;
    std::optional<QUuid> m_hoverSelection;
    bool m_isKeyboardNavigating = true;
    bool m_selectionIsUsersChoice = false;
    Windows m_windows;
    std::unique_ptr<History> m_history;
    Popup m_popup;
    std::unique_ptr<Footer> m_footer;
};

} // namespace pastiva
