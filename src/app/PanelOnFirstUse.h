#pragma once

#include "core/popup/PopupPanel.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace pastiva {

class FloatingPanel;
class Popup;

// The popup's window, made when it is first asked for rather than at start:
// its widgets and the fonts they load are a good part of an idle run's memory
// and of the time before the program answers. The first opening waits until
// the new content has measured itself, so that the window opens at its
// height rather than growing to it.
class PanelOnFirstUse final : public QObject, public PopupPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelOnFirstUse)

public:
    PanelOnFirstUse(Popup &popup, std::function<std::unique_ptr<FloatingPanel>()> make, QObject *parent = nullptr);
    ~PanelOnFirstUse() override;

    // The window, made now if it was not yet.
    FloatingPanel &panel();
    bool isMade() const { return m_panel != nullptr; }

    // An opening that waits for the first measurement counts as presented,
    // so that a second hotkey press closes it again.
    bool isPresented() const override;
    void open(double height, PopupPosition position) override;
    void close() override;
    void verticallyResize(double height) override;

private:
    void openWhenMeasured();

    Popup &m_popup;
    std::function<std::unique_ptr<FloatingPanel>()> m_make;
    std::unique_ptr<FloatingPanel> m_panel;
    bool m_measured = false;
    std::optional<PopupPosition> m_pendingOpening;
    // Opens anyway should the measurement not come.
    QTimer m_measureDeadline;
};

} // namespace pastiva
