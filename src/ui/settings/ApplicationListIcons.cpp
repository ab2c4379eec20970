#include "ui/settings/ApplicationListIcons.h"

#include "platform/InstalledApplications.h"

#include <QListWidget>
#include <QPixmap>

namespace pastiva::settings {

namespace {

// The file an item waits for.
constexpr int fileRole = Qt::UserRole + 40;

} // namespace

ApplicationListIcons::ApplicationListIcons(
    const InstalledApplications &applications, QListWidget &list, IconRendering rendering)
    : QObject(&list)
    , m_applications(applications)
    , m_list(list)
    , m_renderer(m_scheduler, std::move(rendering))
{
}

void ApplicationListIcons::setIcon(QListWidgetItem &item, const QString &location)
{
    const QString path = m_applications.iconFile(location);
    if (path.isEmpty()) {
        const QIcon icon = m_applications.icon(location);
        item.setIcon(icon.isNull() ? m_applications.fallbackIcon() : icon);
        return;
    }
    item.setData(fileRole, path);
    const auto drawn = m_drawn.constFind(path);
    if (drawn != m_drawn.cend() && !drawn->isNull()) {
        item.setIcon(*drawn);
        return;
    }
    item.setIcon(m_applications.fallbackIcon());
    if (drawn != m_drawn.cend())
        return;
    m_drawn.insert(path, QIcon());
    // A view without its own icon size asks the style, whose sizes go up to
    // this; a larger image is scaled down as the row is painted.
    const QSize size = m_list.iconSize().isValid() ? m_list.iconSize() : QSize(32, 32);
    const QSize pixels = (QSizeF(size) * m_list.devicePixelRatioF()).toSize();
    m_renderer.render(path, pixels, [this, path](const QImage &image) { arrived(path, image); });
}

void ApplicationListIcons::arrived(const QString &path, const QImage &image)
{
    // Past the limit or unreadable: the generic icon stays.
    if (image.isNull())
        return;
    QImage shown = image;
    shown.setDevicePixelRatio(m_list.devicePixelRatioF());
    const QIcon icon(QPixmap::fromImage(shown));
    m_drawn.insert(path, icon);
    for (int row = 0; row < m_list.count(); ++row) {
        if (auto *item = m_list.item(row); item->data(fileRole).toString() == path)
            item->setIcon(icon);
    }
}

} // namespace pastiva::settings
