/*
 * Gives a host both a theme icon's name and pixmaps to fall back on: painting, pixmap and size
 * requests go straight to the wrapped icon, while iconName() answers with the stored name.
 */
#include "app/tray/NamedIconEngine.h"

namespace pastiva::tray {

NamedIconEngine::NamedIconEngine(QString name, QIcon pixmaps)
    : m_name(std::move(name))
    , m_pixmaps(std::move(pixmaps))
{
}

void NamedIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    m_pixmaps.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap NamedIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return m_pixmaps.pixmap(size, mode, state);
}

QList<QSize> NamedIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return m_pixmaps.availableSizes(mode, state);
}

QString NamedIconEngine::iconName()
{
    return m_name;
}

QString NamedIconEngine::key() const
{
    return QStringLiteral("pastiva-named");
}

// The caller owns the copy, which keeps both name and pixmaps.
QIconEngine *NamedIconEngine::clone() const
{
    return new NamedIconEngine(m_name, m_pixmaps);
}

} // namespace pastiva::tray
