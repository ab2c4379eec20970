#include "core/notifications/Notifier.h"

#include "core/logging/Logging.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/Graphemes.h"
#include "platform/NotificationService.h"

#include <QPointer>
#include <QRegularExpression>

namespace pastiva {

namespace {

// One line of a bubble: enough to tell which copy it was, while a title
// holds up to a thousand characters.
constexpr qsizetype bodyCharacters = 80;

QString shortenedBody(QString body)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\n\\r\\x{2028}\\x{2029}\\x{0B}\\x{0C}\\x{85}]\\s*"));
    body = body.replace(breaks, QStringLiteral(" ")).trimmed();
    const auto kept = Graphemes::shortened(body, bodyCharacters - 2); // keeps one more than asked
    return kept.size() == body.size() ? body : kept + QChar(0x2026); // "…"
}

} // namespace

Notifier::Notifier(NotificationService &service, SoundPlayer &sounds, const Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_sounds(sounds)
    , m_defaults(defaults)
{
}

void Notifier::notify(const QString &body, std::optional<Sound> sound)
{
    // With both switched off there is nothing to show or play: the service
    // is not asked at all (a burst of copies would queue a call each).
    if (!m_defaults.value(Keys::notificationAlerts) && !(sound && m_defaults.value(Keys::notificationSounds)))
        return;
    QPointer<Notifier> self(this);
    m_service.requestAuthorization([self, body, sound](bool authorized) {
        if (!self || !authorized)
            return; // without a notification service, nothing is shown and nothing plays
        const bool alerts = self->m_defaults.value(Keys::notificationAlerts);
        const auto audible = self->m_defaults.value(Keys::notificationSounds) ? sound : std::nullopt;
        if (!alerts) {
            // An empty bubble would be noise on a Linux desktop: just the sound.
            if (audible)
                self->m_sounds.play(*audible);
            return;
        }
        Notification notification;
        notification.summary = QStringLiteral("Pastiva");
        notification.body = shortenedBody(body);
        notification.iconName = QStringLiteral("com.norvell.Pastiva"); // as the desktop entry
        notification.sound = audible;
        // Each copy's text would otherwise stay in the server's history
        // (GNOME's list, dunst's history) long after the copy was deleted
        // here; a copy is also no reason to interrupt anyone.
        notification.urgency = Notification::Urgency::low;
        notification.transient = true;
        self->m_service.post(notification, [](const std::optional<QString> &error) {
            if (error)
                qCWarning(pastivaLog).noquote() << QStringLiteral("Failed to deliver notification: ") + *error;
        });
    });
}

void Notifier::notifyWithAction(const QString &body, const NotificationAction &action, std::function<void()> onChosen)
{
    if (!m_defaults.value(Keys::notificationAlerts))
        return;
    QPointer<Notifier> self(this);
    m_service.requestAuthorization([self, body, action, onChosen = std::move(onChosen)](bool authorized) {
        if (!self || !authorized)
            return;
        Notification notification;
        notification.summary = QStringLiteral("Pastiva");
        notification.body = shortenedBody(body);
        notification.iconName = QStringLiteral("com.norvell.Pastiva");
        notification.actions = {action};
        self->m_service.post(
            notification,
            [](const std::optional<QString> &error) {
                if (error)
                    qCWarning(pastivaLog).noquote() << QStringLiteral("Failed to deliver notification: ") + *error;
            },
            [self, key = action.key, onChosen](const QString &chosen) {
                if (self && chosen == key)
                    onChosen();
            });
    });
}

void Notifier::warn(const QString &body)
{
    QPointer<Notifier> self(this);
    m_service.requestAuthorization([self, body](bool authorized) {
        if (!self || !authorized)
            return;
        Notification notification;
        notification.summary = QStringLiteral("Pastiva");
        notification.body = body;
        notification.iconName = QStringLiteral("com.norvell.Pastiva");
        self->m_service.post(notification, [](const std::optional<QString> &error) {
            if (error)
                qCWarning(pastivaLog).noquote() << QStringLiteral("Failed to deliver notification: ") + *error;
        });
    });
}

} // namespace pastiva
