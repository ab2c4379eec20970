#include "core/presentation/ApplicationImage.h"

#include <QPixmap>

#include <algorithm>
#include <cstdio>

namespace pastiva {

ApplicationImage::ApplicationImage(std::optional<QString> bundleIdentifier, InstalledApplications &applications,
    Scheduler &scheduler, const IconRendering &rendering)
    : m_bundleIdentifier(std::move(bundleIdentifier))
    , m_applications(applications)
    , m_scheduler(scheduler)
    , m_renderer(scheduler, rendering)
{
}

ApplicationImage::~ApplicationImage()
{
    m_scheduler.cancel(m_recheck);
    dropPending();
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
    setImage(*location);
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

void ApplicationImage::setImage(const QString &location)
{
    // What is still being drawn is of the old file.
    dropPending();
    m_imageFile = m_applications.iconFile(location);
    ++m_fileKey;
    // A QIcon of the file would parse it here, as long as drawing it takes:
    // the workers' image stands in for it.
    setImage(m_imageFile.isEmpty() ? m_applications.icon(location) : QIcon());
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
        m_imageFile.clear();
        dropPending();
    } else {
        std::printf("Modified %s\n", path.constData());
        std::fflush(stdout);
        setImage(location);
    }
}

QImage ApplicationImage::drawn(const QIcon &icon, const QSize &size, qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    QImage image = icon.pixmap(size, devicePixelRatio).toImage();
    // Themes have some sizes only; the row wants this one exactly.
    if (image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

const ApplicationImage::Rendered *ApplicationImage::rendered(
    qint64 key, const QSize &size, qreal devicePixelRatio) const
{
    const auto found = std::ranges::find_if(m_rendered, [&](const Rendered &rendered) {
        return rendered.iconKey == key && rendered.size == size && rendered.devicePixelRatio == devicePixelRatio;
    });
    return found == m_rendered.end() ? nullptr : &*found;
}

QImage ApplicationImage::image(const QSize &size, qreal devicePixelRatio)
{
    const QIcon current = icon();
    // A file's images are told apart by the file's key (negative: no
    // QIcon::cacheKey() is), the others by the icon's.
    const qint64 key = m_imageFile.isEmpty() ? current.cacheKey() : -m_fileKey;
    std::erase_if(m_rendered, [key](const Rendered &rendered) { return rendered.iconKey != key; });
    if (const auto *found = rendered(key, size, devicePixelRatio))
        return found->image;
    if (!m_imageFile.isEmpty())
        return fileImage(size, devicePixelRatio);

    QImage image = drawn(current, size, devicePixelRatio);
    m_rendered.push_back({key, size, devicePixelRatio, image});
    return image;
}

QImage ApplicationImage::fileImage(const QSize &size, qreal devicePixelRatio)
{
    const bool drawing = std::ranges::any_of(m_pending,
        [&](const Pending &pending) { return pending.size == size && pending.devicePixelRatio == devicePixelRatio; });
    if (!drawing)
        startRendering(size, devicePixelRatio);
    return drawn(fallbackImage(), size, devicePixelRatio);
}

void ApplicationImage::startRendering(const QSize &size, qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    const auto ticket = m_renderer.render(m_imageFile, pixels,
        [this, size, devicePixelRatio](const QImage &image) { finishRendering(size, devicePixelRatio, image); });
    m_pending.push_back({ticket, size, devicePixelRatio});
}

void ApplicationImage::finishRendering(const QSize &size, qreal devicePixelRatio, const QImage &image)
{
    const auto found = std::ranges::find_if(m_pending,
        [&](const Pending &pending) { return pending.size == size && pending.devicePixelRatio == devicePixelRatio; });
    if (found == m_pending.end())
        return;
    const Pending pending = *found;
    m_pending.erase(found);

    // A file that cannot be drawn, or not in time, shows the generic icon
    // until it changes; it is not drawn again at every repaint.
    QImage shown = image.isNull() ? drawn(fallbackImage(), pending.size, pending.devicePixelRatio) : image;
    shown.setDevicePixelRatio(pending.devicePixelRatio);
    m_rendered.push_back({-m_fileKey, pending.size, pending.devicePixelRatio, shown});
    if (!image.isNull())
        emit imageArrived();
}

void ApplicationImage::dropPending()
{
    for (const auto &pending : m_pending)
        m_renderer.cancel(pending.ticket);
    m_pending.clear();
}

} // namespace pastiva
