/*
 * Draws icons on the global thread pool and races each job against a deadline from the scheduler.
 * Both outcomes end in finish(), where the first to come removes the ticket from m_pending; the
 * later one finds no entry and is dropped. Workers never touch m_pending: they post their image
 * back through the event loop.
 */
#include "core/presentation/IconRenderer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace pastiva {

IconRenderer::IconRenderer(Scheduler &scheduler, IconRendering rendering, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_rendering(std::move(rendering))
{
}

IconRenderer::~IconRenderer()
{
    // The deadline callbacks capture this, so none may stay scheduled once the renderer is gone.
    for (const auto &[ticket, pending] : m_pending)
        m_scheduler.cancel(pending.deadline);
}

IconRenderer::Ticket IconRenderer::render(const QString &path, const QSize &pixels, Done done)
{
    const Ticket ticket = ++m_next;
    const auto deadline = m_scheduler.schedule(m_rendering.limit, [this, ticket] { finish(ticket, {}); });
    m_pending.emplace(ticket, Pending{pixels, std::move(done), deadline});

    // The worker gets its own copies of the render function and path, so it can finish after the
    // renderer is destroyed.
    QThreadPool::globalInstance()->start([self = QPointer(this), ticket, render = m_rendering.render, path, pixels] {
        QImage image = render(path, pixels);
        // The application outlives every renderer; the renderer may be gone
        // by the time this is delivered.
        if (auto *application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [self, ticket, image = std::move(image)] {
                    if (self)
                        self->finish(ticket, image);
                },
                Qt::QueuedConnection);
        }
    });
    return ticket;
}

void IconRenderer::cancel(Ticket ticket)
{
    const auto found = m_pending.find(ticket);
    if (found == m_pending.end())
        return;
    m_scheduler.cancel(found->second.deadline);
    m_pending.erase(found);
}

void IconRenderer::finish(Ticket ticket, QImage image)
{
    const auto found = m_pending.find(ticket);
    // Past its limit, or cancelled.
    if (found == m_pending.end())
        return;
    // The entry is taken out before done runs, so a callback that calls render() or cancel()
    // cannot disturb it.
    Pending pending = std::move(found->second);
    m_pending.erase(found);
    m_scheduler.cancel(pending.deadline);
    if (!image.isNull() && image.size() != pending.pixels)
        image = image.scaled(pending.pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pending.done(image);
}

} // namespace pastiva
