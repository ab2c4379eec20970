#pragma once

#include "core/history/History.h"
#include "core/navigation/Popup.h"

#include <QObject>
#include <QUuid>

#include <memory>
#include <optional>

namespace pastiva {

// The state at the top of the popup: the history, the popup controller and
// the one selection, which names a history item by its id. Main thread only.
class AppState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppState)

public:
    explicit AppState(const History::Dependencies &dependencies, QObject *parent = nullptr);
    ~AppState() override;

    History &history() { return *m_history; }
    Popup &popup() { return m_popup; }

    const std::optional<QUuid> &selection() const { return m_selection; }
    // Moves the selection and asks the list to scroll to it; runs on every
    // assignment, also of the same value.
    void setSelection(const std::optional<QUuid> &id);
    void selectWithoutScrolling(const std::optional<QUuid> &id);

    const std::optional<QUuid> &scrollTarget() const { return m_scrollTarget; }
    void setScrollTarget(const std::optional<QUuid> &id);

    bool isKeyboardNavigating() const { return m_isKeyboardNavigating; }

    // Selects the first visible history item, if there is one.
    void highlightFirst();

signals:
    void selectionChanged();
    void scrollTargetChanged();

private:
    void selectFromKeyboardNavigation(const std::optional<QUuid> &id);

    std::optional<QUuid> m_scrollTarget;
    std::optional<QUuid> m_selection;
    bool m_isKeyboardNavigating = true;
    Popup m_popup;
    std::unique_ptr<History> m_history;
};

} // namespace pastiva
