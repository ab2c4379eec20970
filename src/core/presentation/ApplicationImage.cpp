#include "core/presentation/ApplicationImage.h"

#include <QPixmap>

#include <cstdio>

namespace pastiva {

ApplicationImage::ApplicationImage(
    std::optional<QString> bundleIdentifier, InstalledApplications &applications, Scheduler &scheduler)
    : m_bundleIdentifier(std::move(bundleIdentifier))
    , m_applications(applications)
    , m_scheduler(scheduler)
{
}

ApplicationImage::~ApplicationImage()
{
    m_scheduler.cancel(m_recheck);
}

QIcon ApplicationImage::icon()
{
    if (!m_bundleIdentifier)
        return fallbackImage();
    if (!m_image && !m_checkedRecently)
        lookUp();
    return m_image ? *m_image : fallbackImage();
}

void ApplicationImage::lookUp()
{
    markChecked();
    const auto location = m_applications.location(*m_bundleIdentifier);
    if (!location)
        return;
    setImage(m_applications.icon(*location));
    startWatching(*location);
}

void ApplicationImage::markChecked()
{
    m_checkedRecently = true;
    m_scheduler.cancel(m_recheck);
    m_recheck = m_scheduler.schedule(retryDelay, [this] {
        m_checkedRecently = false;
        m_recheck = 0;
    });
}

void ApplicationImage::setImage(const QIcon &icon)
{
    // An entry without a usable icon still names an installed application:
    // it is found, and shows the generic icon until its entry changes.
    m_image = icon.isNull() ? fallbackImage() : icon;
}

void ApplicationImage::startWatching(const QString &location)
{
    InstalledApplications::WatchError error;
    m_watch = m_applications.watch(
        location, [this, location](InstalledApplications::Change change) { changed(location, change); }, &error);
    if (!m_watch) {
        std::printf("Error code: %d\nError message: %s\n", error.code, error.message.toLocal8Bit().constData());
        std::fflush(stdout);
    }
}

void ApplicationImage::changed(const QString &location, InstalledApplications::Change change)
{
    const QByteArray path = location.toLocal8Bit();
    if (change == InstalledApplications::Change::deleted) {
        std::printf("Deleted %s\n", path.constData());
        std::fflush(stdout);
        // Whether the next draw looks again still depends on the last lookup.
        m_watch.reset();
        m_image.reset();
    } else {
        std::printf("Modified %s\n", path.constData());
        std::fflush(stdout);
        setImage(m_applications.icon(location));
    }
}

QImage ApplicationImage::image(const QSize &size, qreal devicePixelRatio)
{
    const QIcon current = icon();
    const qint64 key = current.cacheKey();
    std::erase_if(m_rendered, [key](const Rendered &rendered) { return rendered.iconKey != key; });
    for (const auto &rendered : m_rendered) {
        if (rendered.size == size && rendered.devicePixelRatio == devicePixelRatio)
            return rendered.image;
    }

    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    QImage image = current.pixmap(size, devicePixelRatio).toImage();
    // Themes have some sizes only; the row wants this one exactly.
    if (image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(devicePixelRatio);
    m_rendered.push_back({key, size, devicePixelRatio, image});
    return image;
}

} // namespace pastiva
