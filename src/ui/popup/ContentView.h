#pragma once

#include "core/popup/KeyHandlingView.h"
#include "core/popup/ModifierFlags.h"

#include <QPointF>
#include <QWidget>

#include <optional>

class QKeyEvent;

namespace pastiva {

class AppState;
class Defaults;
class FooterView;
class HeaderView;
class HistoryListView;
class KeyCodeMapper;

// The popup's root view: header, list and footer, with the key handling in
// front of the search field, which keeps the focus. Every key press goes to
// the popup controller first (the hotkey held down), then to the key
// handler; what neither takes is typing. Moving the mouse ends keyboard
// navigation.
class ContentView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentView)

public:
    static constexpr int horizontalPadding = 5;

    ContentView(AppState &appState, Defaults &defaults, const KeyCodeMapper &mapper, QWidget *parent = nullptr);
    ~ContentView() override;

    HeaderView *header() const { return m_header; }
    HistoryListView *list() const { return m_list; }
    FooterView *footer() const { return m_footer; }
    // The bar below the list as the window counts it: none while hidden.
    int footerBarHeight() const;
    ModifierFlags &modifierFlags() { return m_modifierFlags; }

    // The panel became (true) or stopped being (false) the window with the keyboard.
    void setSceneActive(bool active);
    void focusSearchField();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(const QKeyEvent &event);
    void modifierKeyChanged(const QKeyEvent &event);
    void mouseMoved(const QPointF &globalPosition);
    void followSearchVisible(bool animated);
    void reportBarHeights();

    AppState &m_appState;
    Defaults &m_defaults;
    const KeyCodeMapper &m_mapper;
    ModifierFlags m_modifierFlags;
    KeyHandlingView m_keyHandler;
    HeaderView *m_header;
    HistoryListView *m_list;
    FooterView *m_footer;
    std::optional<QPointF> m_lastPointer;
};

} // namespace pastiva
