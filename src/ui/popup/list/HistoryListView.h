#pragma once

#include <QWidget>

namespace pastiva {

class AppState;
class ModifierFlags;

// The middle of the popup: the pinned rows fixed at the top or bottom and the
// other rows scrolling, each painted from its decorator. Everything shown is
// read from the model; the view keeps no state of its own.
class HistoryListView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryListView)

public:
    HistoryListView(AppState &appState, ModifierFlags &modifierFlags, QWidget *parent = nullptr);
    ~HistoryListView() override;

    // The height the list wants to show every row without scrolling.
    int idealHeight() const;

    // The panel became (true) or stopped being (false) the window with the keyboard.
    void setSceneActive(bool active);

signals:
    void idealHeightChanged();

private:
    AppState &m_appState;
    ModifierFlags &m_modifierFlags;
};

} // namespace pastiva
