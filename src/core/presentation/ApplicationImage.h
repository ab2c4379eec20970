#pragma once

#include "core/presentation/IconRenderer.h"
#include "core/time/Scheduler.h"
#include "platform/InstalledApplications.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace pastiva {

// The icon of one application, shared by every item copied from it. Looked
// up when first drawn; while the application cannot be found, looked up again
// no sooner than an hour after the last try, so that a popup full of its
// items does not search the disk at every redraw. A watch on the desktop entry
// brings in the new icon of an updated application and notices a removed one.
// Nobody is told of a change: the next redraw shows it. Main thread only.
//
// An icon with an image file is drawn on a worker thread: image() shows the
// generic icon until it arrives, and imageArrived() tells of it.
class ApplicationImage final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds retryDelay = std::chrono::hours(1);

    // Without an identifier this is the fallback object, which never looks
    // anything up.
    ApplicationImage(std::optional<QString> bundleIdentifier, InstalledApplications &applications, Scheduler &scheduler,
        const IconRendering &rendering = {});
    ~ApplicationImage() override;
    ApplicationImage(const ApplicationImage &) = delete;
    ApplicationImage &operator=(const ApplicationImage &) = delete;

    // The application's desktop-entry id.
    const std::optional<QString> &bundleIdentifier() const { return m_bundleIdentifier; }

    // The icon to draw now: the application's, else the fallback icon. Never
    // null.
    QIcon icon();

    // icon() as a row draws it: exactly `size` points, in device pixels of
    // `devicePixelRatio`. Kept, so that a redraw costs no scaling.
    QImage image(const QSize &size, qreal devicePixelRatio);

signals:
    // An image drawn away from the main thread is ready: image() shows it.
    void imageArrived();

private:
    struct Rendered {
        qint64 iconKey;
        QSize size;
        qreal devicePixelRatio;
        QImage image;
    };
    struct Pending {
        IconRenderer::Ticket ticket;
        QSize size;
        qreal devicePixelRatio;
    };

    static QImage drawn(const QIcon &icon, const QSize &size, qreal devicePixelRatio);
    const Rendered *rendered(qint64 key, const QSize &size, qreal devicePixelRatio) const;
    QImage fileImage(const QSize &size, qreal devicePixelRatio);
    void startRendering(const QSize &size, qreal devicePixelRatio);
    void finishRendering(const QSize &size, qreal devicePixelRatio, const QImage &image);
    void dropPending();

    QIcon fallbackImage() const { return m_applications.fallbackIcon(); }
    void lookUp();
    void markChecked();
    void startWatching(const QString &location);
    void changed(const QString &location, InstalledApplications::Change change);
    void setImage(const QIcon &icon);
    void setImage(const QString &location);

    const std::optional<QString> m_bundleIdentifier;
    InstalledApplications &m_applications;
    Scheduler &m_scheduler;
    IconRenderer m_renderer;
    std::optional<QIcon> m_image;
    // The image file of m_image, drawn by the workers; empty when m_image
    // is drawn here.
    QString m_imageFile;
    // Tells one file apart from the next in m_rendered and m_pending.
    qint64 m_fileKey = 0;
    std::vector<Pending> m_pending;
    // Set by a lookup and cleared an hour later: "last checked less than an
    // hour ago", kept on the scheduler's clock.
    bool m_checkedRecently = false;
    Scheduler::Token m_recheck = 0;
    std::unique_ptr<InstalledApplications::Watch> m_watch;
    std::vector<Rendered> m_rendered;
};

} // namespace pastiva
