#include "core/navigation/Popup.h"

namespace pastiva {

void Popup::setNeedsResize(bool needsResize)
{
    if (m_needsResize != needsResize) {
        m_needsResize = needsResize;
        emit needsResizeChanged();
    }
}

void Popup::requestResize()
{
    // Requests made before the event loop runs again end in one signal, because setNeedsResize()
    // ignores a repeated value.
    QMetaObject::invokeMethod(
        this, [this] { setNeedsResize(true); }, Qt::QueuedConnection);
}

void Popup::close()
{
    emit closeRequested();
}

} // namespace pastiva
