#pragma once

#include <QObject>

namespace pastiva {

// The popup's controller. The window itself is the ui layer's: until one is
// attached the popup counts as closed.
class Popup final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Popup)

public:
    using QObject::QObject;

    // Set to make the popup measure its list again.
    bool needsResize() const { return m_needsResize; }
    void setNeedsResize(bool needsResize);
    // Asks for a resize later on the main thread, as list changes do.
    void requestResize();

    void close();

signals:
    void needsResizeChanged();
    void closeRequested();

private:
    bool m_needsResize = false;
};

} // namespace pastiva
