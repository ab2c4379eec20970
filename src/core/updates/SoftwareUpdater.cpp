/*
 * Fetches the release feed, compares its version with the running one and posts the outcome as a
 * notification. User requests and the timer both go through check(), which lets one fetch run at a
 * time; finish() takes the answer and clears the flags they share. While automatic checks are on,
 * each timed check schedules the next.
 */
#include "core/updates/SoftwareUpdater.h"

#include "core/logging/Logging.h"
#include "core/time/Scheduler.h"
#include "platform/NotificationService.h"
#include "platform/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace pastiva {

std::optional<SoftwareUpdater::Release> SoftwareUpdater::parseFeed(const QByteArray &body)
{
    // A body that is not a JSON object gives an empty one, so version stays null and the feed is
    // refused below.
    const auto feed = QJsonDocument::fromJson(body).object();
    const auto version = QVersionNumber::fromString(feed.value(u"version").toString());
    const QUrl url(feed.value(u"url").toString(), QUrl::StrictMode);
    // Only a web page is offered to the user to open.
    if (version.isNull() || !url.isValid() || url.scheme() != u"https")
        return std::nullopt;
    return Release{version, url};
}

SoftwareUpdater::SoftwareUpdater(const QUrl &feedAddress, const QVersionNumber &currentVersion, UpdateFeed &feed,
    NotificationService &notifications, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_feedAddress(feedAddress)
    , m_currentVersion(currentVersion)
    , m_feed(feed)
    , m_notifications(notifications)
    , m_scheduler(scheduler)
{
}

SoftwareUpdater::~SoftwareUpdater()
{
    m_scheduler.cancel(m_automaticCheck);
}

void SoftwareUpdater::setAutomaticallyChecksForUpdates(bool on)
{
    if (on != m_automaticallyChecks) {
        m_automaticallyChecks = on;
        emit automaticallyChecksForUpdatesChanged();
    }
    // Switching on again restarts the wait instead of adding a second timer.
    m_scheduler.cancel(m_automaticCheck);
    m_automaticCheck = 0;
    if (on)
        scheduleAutomaticCheck();
}

void SoftwareUpdater::checkForUpdates()
{
    check(true);
}

void SoftwareUpdater::scheduleAutomaticCheck()
{
    // The first check comes a full interval after switching on. Each run stores a new token, so
    // the setter and the destructor cancel the one that waits.
    m_automaticCheck = m_scheduler.schedule(automaticCheckInterval, [this] {
        check(false);
        scheduleAutomaticCheck();
    });
}

void SoftwareUpdater::check(bool userInitiated)
{
    if (m_feedAddress.isEmpty())
        return; // no feed configured: checking is switched off, silently
    // With |= an automatic check that joins a user's fetch does not silence its answer, and a user
    // who joins an automatic one still gets told.
    m_userWaiting |= userInitiated;
    if (m_checking)
        return;
    m_checking = true;
    QPointer<QObject> alive(&m_context);
    m_feed.fetch(m_feedAddress, [this, alive](const UpdateFeed::Result &result) {
        if (alive)
            finish(result.body, result.error);
    });
}

void SoftwareUpdater::finish(const QByteArray &body, const QString &error)
{
    // Read before the flags are cleared. The clearing comes ahead of every return, or later checks
    // would stop at m_checking for good.
    const bool told = m_userWaiting;
    m_checking = false;
    m_userWaiting = false;
    if (!error.isEmpty()) {
        qCWarning(pastivaLog).noquote() << "Cannot check for updates:" << error;
        if (told)
            notify(tr("Cannot check for updates: %1").arg(error));
        return;
    }
    const auto release = parseFeed(body);
    if (!release) {
        qCWarning(pastivaLog) << "Cannot check for updates: the feed is not understood";
        if (told)
            notify(tr("Cannot check for updates: %1").arg(tr("the update feed is not understood.")));
    } else if (release->version > m_currentVersion) {
        // Versions compare segment by segment as numbers: 1.10.0 is newer than 1.9.0.
        notify(tr("Pastiva %1 is available (you have %2): %3")
                   .arg(release->version.toString(), m_currentVersion.toString(), release->url.toString()));
    } else if (told) {
        notify(tr("Pastiva %1 is up to date.").arg(m_currentVersion.toString()));
    }
}

void SoftwareUpdater::notify(const QString &body)
{
    Notification notification;
    notification.summary = QStringLiteral("Pastiva");
    notification.body = body;
    notification.iconName = QStringLiteral("edit-paste"); // as the desktop entry
    // The callback captures nothing, so it does not depend on this object still being there.
    m_notifications.post(notification, [](const std::optional<QString> &error) {
        if (error)
            qCWarning(pastivaLog).noquote() << QStringLiteral("Failed to deliver notification: ") + *error;
    });
}

} // namespace pastiva
