#pragma once

#include "core/presentation/IconRendering.h"
#include "core/time/Scheduler.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace pastiva {

// Draws icon files on worker threads, within the limit of its IconRendering,
// and hands each image back on the main thread. The main thread never waits
// for a worker: one past the limit is abandoned and what it draws dropped.
// Main thread only.
class IconRenderer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconRenderer)

public:
    using Ticket = quint64;
    // The image, exactly the pixels asked; null when the file cannot be
    // read or took longer than the limit.
    using Done = std::function<void(const QImage &image)>;

    explicit IconRenderer(Scheduler &scheduler, IconRendering rendering = {}, QObject *parent = nullptr);
    ~IconRenderer() override;

    // Draws `path` at `pixels`; `done` is called once, later, unless the
    // ticket is cancelled or the renderer ends first.
    Ticket render(const QString &path, const QSize &pixels, Done done);
    void cancel(Ticket ticket);

private:
    struct Pending {
        QSize pixels;
        Done done;
        Scheduler::Token deadline;
    };

    void finish(Ticket ticket, QImage image);

    Scheduler &m_scheduler;
    const IconRendering m_rendering;
    std::map<Ticket, Pending> m_pending;
    Ticket m_next = 0;
};

} // namespace pastiva
