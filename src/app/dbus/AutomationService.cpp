/*
 * Answers the session bus calls by passing them to the automation actions, the history and the
 * recording pause, and turns their results into D-Bus replies. Each slot first asks
 * refusedBeforeServing(), so nothing is touched until serve() has stored the pointers. Failures
 * become named error replies through errorName(). Get and an unconfirmed Clear can answer after
 * their slot has returned: they keep the request and connection, and send the reply themselves,
 * from a pool thread or once the user has decided.
 */
#include "app/dbus/AutomationService.h"

#include "app/StartupTrace.h"
#include "app/dbus/BusNames.h"
#include "app/dbus/BusTransport.h"
#include "core/automation/Automation.h"
#include "core/clipboard/RecordingPause.h"
#include "core/history/History.h"
#include "core/presentation/HistoryItemDecorator.h"
#include "core/presentation/ModifierDescription.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QKeySequence>
#include <QThreadPool>

#include <utility>

namespace pastiva {

AutomationService::AutomationService(QObject *parent)
    : QObject(parent)
{
    // QtDBus can only marshal a custom type that is registered, so this has to happen before List
    // is first answered.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    qDBusRegisterMetaType<ListedItems>();
}

void AutomationService::serve(
    Automation &automation, History &history, RecordingPause &pause, std::function<void()> reopen)
{
    m_automation = &automation;
    m_history = &history;
    m_pause = &pause;
    m_reopen = std::move(reopen);
}

bool AutomationService::refusedBeforeServing()
{
    // m_history doubles as the sign that serve() has run; the four members are set together there.
    if (m_history)
        return false;
    // A direct C++ call has no message to reply to; its caller only sees the slot's empty return
    // value.
    if (calledFromDBus())
        sendErrorReply(BusNames::failedError(), tr("pastiva: Pastiva is still starting"));
    return true;
}

namespace {

QString errorName(Automation::Error error)
{
    return error == Automation::Error::notFound ? BusNames::notFoundError()
        : error == Automation::Error::declined  ? BusNames::declinedError()
                                                : BusNames::failedError();
}

// The entity's properties as Get sends them; none, with the reason in
// `error`, when a value cannot be handed over.
QVariantMap propertiesOf(const HistoryItemAppEntity &entity, const QDBusConnection &bus, QString *error)
{
    // `error` has to be empty on entry. The first value that fails to pack sets it, later ones are
    // then skipped, and the whole map is dropped at the end, so a caller never gets an item with a
    // part silently left out.
    QVariantMap properties;
    const auto addBytes = [&](const QString &key, const std::optional<QByteArray> &value) {
        if (!value || !error->isEmpty())
            return;
        // Small values go in as bytes and large ones as a descriptor, so the type under the same
        // key varies with the size.
        if (auto packed = BusTransport::pack(*value, bus, error))
            properties.insert(key, *packed);
    };
    const auto add = [&](const QString &key, const std::optional<QString> &value) {
        addBytes(key, value ? std::optional(value->toUtf8()) : std::nullopt);
    };
    if (entity.file)
        properties.insert(QStringLiteral("file"), entity.file->toString());
    if (!entity.files.isEmpty()) {
        QStringList files;
        for (const auto &file : entity.files)
            files << file.toString();
        properties.insert(QStringLiteral("files"), files);
    }
    if (entity.url)
        properties.insert(QStringLiteral("url"), entity.url->toString());
    add(QStringLiteral("html"), entity.html);
    if (entity.image)
        properties.insert(QStringLiteral("image"), *entity.image);
    addBytes(QStringLiteral("richText"), entity.richText);
    addBytes(QStringLiteral("text"), entity.text);
    addBytes(QStringLiteral("textBytes"), entity.textBytes);
    return error->isEmpty() ? properties : QVariantMap();
}

// The reply to `request` for Get: the properties, or why there are none.
QDBusMessage getReply(
    const QDBusMessage &request, const QDBusConnection &bus, const Automation::Result<HistoryItemAppEntity> &result)
{
    if (const auto *failure = std::get_if<Automation::Failure>(&result))
        return request.createErrorReply(errorName(failure->error), failure->message);
    QString error;
    const auto properties = propertiesOf(std::get<HistoryItemAppEntity>(result), bus, &error);
    if (!error.isEmpty())
        return request.createErrorReply(BusNames::failedError(), error);
    return request.createReply(QVariant(properties));
}

} // namespace

template <typename Result> bool AutomationService::failed(const Result &result)
{
    const auto *failure = std::get_if<Automation::Failure>(&result);
    if (!failure)
        return false;
    // Replies for the current call, so this works only while its slot is running. Code that
    // answers later has to build the error from a saved request, as getReply() does.
    sendErrorReply(errorName(failure->error), failure->message);
    return true;
}

void AutomationService::Reopen()
{
    if (refusedBeforeServing())
        return;
    if (m_reopen)
        m_reopen();
}

void AutomationService::Quit()
{
    if (refusedBeforeServing())
        return;
    // Queued, so that the slot returns and its reply goes out before the event loop is told to
    // stop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

ListedItems AutomationService::List()
{
    if (refusedBeforeServing())
        return {};
    static bool answered = false;
    // exchange() gives back the old value: false on the first call, which leaves the mark, and
    // true from then on.
    if (!std::exchange(answered, true))
        StartupTrace::mark("first List");
    return {m_history->items()};
}

namespace {

// The chord that picks the row in the popup ("Ctrl+1", "Ctrl+B"), by the
// keys' own names, since the caller may run on another keyboard layout.
QString popupShortcut(const HistoryItemDecorator &decorator)
{
    // Takes the first chord that has a key and Ctrl as its sole modifier. A row whose chords all
    // need other modifiers gets an empty string.
    for (const auto &shortcut : decorator.shortcuts()) {
        if (shortcut.key && shortcut.modifierFlags == EventModifierFlags(EventModifier::ctrl))
            return modifierDescription(shortcut.modifierFlags)
                + QKeySequence(*shortcut.key).toString(QKeySequence::NativeText);
    }
    return {};
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &argument, const ListedItems &listed)
{
    // Wrapping in QDBusVariant gives the value the type v that the map was opened with; a bare
    // value would not match the signature.
    const auto entry = [&](const QString &key, const QVariant &value) {
        argument.beginMapEntry();
        argument << key << QDBusVariant(value);
        argument.endMapEntry();
    };
    argument.beginArray(QMetaType::fromType<QVariantMap>());
    for (const auto &decorator : listed.items) {
        argument.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
        // D-Bus has no null, so an unpinned row sends an empty string, which the list command
        // turns back into null for JSON.
        entry(QStringLiteral("pin"), decorator->item()->pin().value_or(QString()));
        entry(QStringLiteral("title"), decorator->title().toUtf8());
        entry(QStringLiteral("shortcut"), popupShortcut(*decorator));
        argument.endMap();
    }
    argument.endArray();
    return argument;
}

// Leaves both the argument and the target as they are; it exists so that the type can be
// registered.
const QDBusArgument &operator>>(const QDBusArgument &argument, ListedItems &)
{
    return argument;
}

QVariantMap AutomationService::Get(bool selected, int number)
{
    if (refusedBeforeServing())
        return {};
    const auto found = m_automation->itemToGet(selected, number);
    if (failed(found))
        return {};
    const auto &item = std::get<HistoryItemPtr>(found);
    // Without a bus call there is no request to answer later, so a direct caller gets the map at
    // once, and an empty one on failure.
    if (!calledFromDBus()) {
        const auto result = Automation::entityOf(*item, m_automation->documentsDirectory());
        QString error;
        const auto *entity = std::get_if<HistoryItemAppEntity>(&result);
        return entity ? propertiesOf(*entity, QDBusConnection::sessionBus(), &error) : QVariantMap();
    }
    // A large value takes a while to read, convert and hand over: the main
    // thread only picks the item, and answers other calls meanwhile.
    setDelayedReply(true);
    // The request and connection are captured by value because message() and connection() are
    // valid only during the call. The contents are also taken here, on the main thread, so that
    // the worker builds an item of its own instead of using the one in the history.
    QThreadPool::globalInstance()->start([request = message(), bus = connection(), contents = item->contents(),
                                             documents = m_automation->documentsDirectory()] {
        const auto copy = HistoryItem::create(HistoryItemContent::residentCopies(contents));
        bus.send(getReply(request, bus, Automation::entityOf(*copy, documents)));
    });
    // Not sent: with a delayed reply, Qt ignores what the slot returns.
    return {};
}

QString AutomationService::Select(int number)
{
    if (refusedBeforeServing())
        return {};
    const auto result = m_automation->select(number);
    return failed(result) ? QString() : std::get<QString>(result);
}

void AutomationService::Delete(int number)
{
    if (refusedBeforeServing())
        return;
    // Called for its effect, the error reply. After a success Qt sends the empty reply when the
    // slot returns.
    failed(m_automation->deleteItem(number));
}

void AutomationService::Clear(bool confirmed)
{
    if (refusedBeforeServing())
        return;
    const auto result = m_automation->clear(confirmed);
    const auto *failure = std::get_if<Automation::Failure>(&result);
    // The dialog opens only when the action was declined and a way to ask is set. Success and
    // other failures are answered at once, and failed() does nothing on success.
    if (!failure || failure->error != Automation::Error::declined || !m_confirmation) {
        failed(result);
        return;
    }
    // Not confirmed by the caller: the user answers in a dialog, and the
    // caller gets the reply then.
    setDelayedReply(true);
    // By the time the user answers, the call's context is gone, so the reply is made from the
    // saved request. Success needs an explicit empty reply too, or the caller would wait until its
    // timeout.
    m_confirmation([this, bus = connection(), request = message()](bool answer) {
        const auto answered = m_automation->clear(answer);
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

QString AutomationService::Pause(int minutes)
{
    if (refusedBeforeServing())
        return {};
    // Zero passes the check on purpose and becomes nullopt below, a pause without an end. A value
    // of 30 becomes a pause of 30 minutes.
    if (minutes < 0 || minutes > RecordingPause::longest.count()) {
        sendErrorReply(BusNames::failedError(),
            tr("pastiva: a pause lasts from 1 to %1 minutes, or 0 for until resumed")
                .arg(RecordingPause::longest.count()));
        return {};
    }
    m_pause->pause(minutes ? std::optional(std::chrono::minutes(minutes)) : std::nullopt);
    const auto end = m_pause->endsAt();
    // The empty string stands for a pause that has no end.
    return end ? end->toString(Qt::ISODate) : QString();
}

void AutomationService::Resume()
{
    if (refusedBeforeServing())
        return;
    m_pause->resume();
}

} // namespace pastiva
