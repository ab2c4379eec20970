#include "app/dbus/AutomationService.h"

#include "app/StartupTrace.h"
#include "app/dbus/BusNames.h"
#include "app/dbus/BusTransport.h"
#include "core/automation/Automation.h"
#include "core/history/History.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <utility>

namespace pastiva {

AutomationService::AutomationService(
    Automation &automation, History &history, std::function<void()> reopen, QObject *parent)
    : QObject(parent)
    , m_automation(automation)
    , m_history(history)
    , m_reopen(std::move(reopen))
{
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

template <typename Result> bool AutomationService::failed(const Result &result)
{
    const auto *failure = std::get_if<Automation::Failure>(&result);
    if (!failure)
        return false;
    const auto name = failure->error == Automation::Error::notFound ? BusNames::notFoundError()
        : failure->error == Automation::Error::declined             ? BusNames::declinedError()
                                                                    : BusNames::failedError();
    sendErrorReply(name, failure->message);
    return true;
}

void AutomationService::Reopen()
{
    if (m_reopen)
        m_reopen();
}

void AutomationService::Quit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

QList<QVariantMap> AutomationService::List()
{
    static bool answered = false;
    if (!std::exchange(answered, true))
        StartupTrace::mark("first List");
    QList<QVariantMap> list;
    for (const auto &decorator : m_history.items()) {
        list << QVariantMap{{QStringLiteral("pin"), decorator->item()->pin().value_or(QString())},
            {QStringLiteral("title"), decorator->title().toUtf8()}};
    }
    return list;
}

QVariantMap AutomationService::Get(bool selected, int number)
{
    const auto result = m_automation.get(selected, number);
    if (failed(result))
        return {};
    const auto &entity = std::get<HistoryItemAppEntity>(result);
    QVariantMap properties;
    QString error;
    const auto addBytes = [&](const QString &key, const std::optional<QByteArray> &value) {
        if (!value || !error.isEmpty())
            return;
        if (auto packed
            = BusTransport::pack(*value, calledFromDBus() ? connection() : QDBusConnection::sessionBus(), &error))
            properties.insert(key, *packed);
    };
    const auto add = [&](const QString &key, const std::optional<QString> &value) {
        addBytes(key, value ? std::optional(value->toUtf8()) : std::nullopt);
    };
    if (entity.file)
        properties.insert(QStringLiteral("file"), entity.file->toString());
    if (entity.url)
        properties.insert(QStringLiteral("url"), entity.url->toString());
    add(QStringLiteral("html"), entity.html);
    if (entity.image)
        properties.insert(QStringLiteral("image"), *entity.image);
    add(QStringLiteral("richText"), entity.richText);
    add(QStringLiteral("text"), entity.text);
    addBytes(QStringLiteral("textBytes"), entity.textBytes);
    if (!error.isEmpty()) {
        sendErrorReply(BusNames::failedError(), error);
        return {};
    }
    return properties;
}

QString AutomationService::Select(int number)
{
    const auto result = m_automation.select(number);
    return failed(result) ? QString() : std::get<QString>(result);
}

void AutomationService::Delete(int number)
{
    failed(m_automation.deleteItem(number));
}

void AutomationService::Clear(bool confirmed)
{
    const auto result = m_automation.clear(confirmed);
    const auto *failure = std::get_if<Automation::Failure>(&result);
    if (!failure || failure->error != Automation::Error::declined || !m_confirmation) {
        failed(result);
        return;
    }
    // Not confirmed by the caller: the user answers in a dialog, and the
    // caller gets the reply then.
    setDelayedReply(true);
    m_confirmation([this, bus = connection(), request = message()](bool answer) {
        const auto answered = m_automation.clear(answer);
        const auto *refused = std::get_if<Automation::Failure>(&answered);
        if (!refused) {
            bus.send(request.createReply());
            return;
        }
        const auto name
            = refused->error == Automation::Error::declined ? BusNames::declinedError() : BusNames::failedError();
        bus.send(request.createErrorReply(name, refused->message));
    });
}

} // namespace pastiva
