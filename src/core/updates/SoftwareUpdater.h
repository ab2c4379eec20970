#pragma once

#include <QObject>
#include <QUrl>
#include <QVersionNumber>

#include <chrono>
#include <optional>

namespace pastiva {

class NotificationService;
class Scheduler;
class UpdateFeed;

// Checks whether a newer Pastiva has been released. The feed is a small JSON
// document at an HTTPS address fixed when the program is built,
//   {"version": "1.2.0", "url": "https://…/releases/1.2.0"}
// and without an address nothing is ever checked. A check the user asks for
// always says its outcome in a notification; automatic checks speak only of an
// update. Checking never blocks: the feed answers later. Main thread only.
class SoftwareUpdater final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoftwareUpdater)

public:
    static constexpr std::chrono::hours automaticCheckInterval{24};

    struct Release {
        QVersionNumber version;
        QUrl url;
    };
    // The feed's release, none when the body is no feed.
    static std::optional<Release> parseFeed(const QByteArray &body);

    SoftwareUpdater(const QUrl &feedAddress, const QVersionNumber &currentVersion, UpdateFeed &feed,
        NotificationService &notifications, Scheduler &scheduler, QObject *parent = nullptr);
    ~SoftwareUpdater() override;

    bool automaticallyChecksForUpdates() const { return m_automaticallyChecks; }
    // Starts off; while on, checks once every automaticCheckInterval.
    void setAutomaticallyChecksForUpdates(bool on);

    // Asked for by the user; a second request while one runs joins it.
    void checkForUpdates();

signals:
    void automaticallyChecksForUpdatesChanged();

private:
    void check(bool userInitiated);
    void finish(const QByteArray &body, const QString &error);
    void scheduleAutomaticCheck();
    void notify(const QString &body);

    const QUrl m_feedAddress;
    const QVersionNumber m_currentVersion;
    UpdateFeed &m_feed;
    NotificationService &m_notifications;
    Scheduler &m_scheduler;
    bool m_automaticallyChecks = false;
    unsigned long long m_automaticCheck = 0;
    bool m_checking = false;
    bool m_userWaiting = false;
    QObject m_context; // answers that arrive after this object is gone are dropped
};

} // namespace pastiva
