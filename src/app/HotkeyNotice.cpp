/*
 * Turns the hotkey service's answer about the popup's key into log lines and at most one
 * notification per object. Two triggers lead to the same report: the service's settled signal, and
 * a changed shortcut when the service has already settled. The report asks for the wanted chord
 * and the key's state afresh, logs the result, and passes on to the notification only when a key
 * is missing.
 */
#include "app/HotkeyNotice.h"

#include "core/logging/Logging.h"
#include "platform/NotificationService.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace pastiva {

namespace {

const QString popup = u"popup"_s;

} // namespace

HotkeyNotice::HotkeyNotice(
    HotkeyService &hotkeys, NotificationService &notifications, std::function<QString()> chord, QObject *parent)
    : QObject(parent)
    , m_hotkeys(hotkeys)
    , m_notifications(notifications)
    , m_chord(std::move(chord))
{
    // A settling that happened before this connection is not replayed. Both services are kept by
    // reference, so they must outlive this object.
    connect(&m_hotkeys, &HotkeyService::settled, this, &HotkeyNotice::report);
}

void HotkeyNotice::shortcutChanged()
{
    // While the service is unsettled, the report is left to its settled signal, so no half-known
    // state is logged.
    if (m_hotkeys.isSettled())
        report();
}

void HotkeyNotice::report()
{
    const QString chord = m_chord();
    // With no shortcut wanted, or the hotkey disabled, a missing key is no problem. Returning here
    // also leaves the one notification unspent for a later real failure.
    if (chord.isEmpty() || !m_hotkeys.isEnabled(popup))
        return;
    const auto missing = m_hotkeys.missingKey(popup);
    // Only `none` returns from inside the switch; the other cases break and go on to notify().
    switch (missing) {
    case HotkeyService::MissingKey::none:
        if (const QString key = m_hotkeys.boundKey(popup); !key.isEmpty())
            qCInfo(pastivaLog).noquote() << "The desktop bound" << key << "to open the popup";
        return;
    case HotkeyService::MissingKey::held:
        qCWarning(pastivaLog).noquote() << "Cannot use" << chord
                                        << "as the popup hotkey: another program holds it. Running `pastiva` again "
                                           "still opens the popup.";
        break;
    case HotkeyService::MissingKey::notGiven:
        qCWarning(pastivaLog).noquote()
            << u"The desktop took the popup hotkey but gave it no key (another shortcut may hold %1): choose one in "
               u"the desktop's shortcut settings. Running `pastiva` again still opens the popup."_s.arg(chord);
        break;
    case HotkeyService::MissingKey::noService:
        qCWarning(pastivaLog).noquote() << "This desktop lets Pastiva bind no global key, so" << chord
                                        << "does not open the popup. Running `pastiva` again still opens it.";
        break;
    }
    notify(missing, chord);
}

void HotkeyNotice::notify(HotkeyService::MissingKey missing, const QString &chord)
{
    // If the key is first held and later not given, both are logged but only the first is
    // notified.
    if (m_notified)
        return;
    // Set before posting and kept if the post fails: the failure is logged, not retried.
    m_notified = true;
    QString body;
    if (missing == HotkeyService::MissingKey::held)
        body = QCoreApplication::translate("HotkeyNotice",
            "Another program holds %1. Choose another hotkey in Pastiva's settings, or run “pastiva” to open the "
            "popup.")
                   .arg(chord);
    else if (missing == HotkeyService::MissingKey::notGiven)
        body = QCoreApplication::translate("HotkeyNotice",
            "The desktop gave Pastiva's hotkey no key: another shortcut may hold %1. Choose a key for “Open the "
            "Pastiva popup” in the desktop's shortcut settings, or run “pastiva” to open the popup.")
                   .arg(chord);
    else
        body = QCoreApplication::translate("HotkeyNotice",
            "This desktop lets Pastiva bind no global key. Give the command “pastiva” a key in the desktop's "
            "shortcut settings: it opens the popup.");
    Notification notification;
    notification.summary = QCoreApplication::translate("HotkeyNotice", "No key opens the Pastiva popup");
    notification.body = body;
    notification.iconName = u"com.norvell.Pastiva"_s;
    // The callback captures nothing, so it may run after this object is gone.
    m_notifications.post(notification, [](const std::optional<QString> &error) {
        if (error)
            qCWarning(pastivaLog).noquote() << "Could not tell that no key opens the popup:" << *error;
    });
}

} // namespace pastiva
