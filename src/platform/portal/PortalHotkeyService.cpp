/*
 * Keeps a table of named shortcuts and hands it to the desktop portal over D-Bus, then reads back
 * which keys the desktop gave. A change to the table schedules one bind(), which first creates the
 * session if there is none, and runs again once the portal has answered with its handle. The
 * answer to BindShortcuts leads to ListShortcuts, whose answer fills m_keys and settles the
 * service. Answers come as signals on request objects, so onResponse() tells them apart by the
 * token in their path. Key presses arrive separately, through onActivated().
 */
#include "platform/portal/PortalHotkeyService.h"

#include "platform/KeyCodeMapper.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QKeySequence>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace pastiva::portal {

namespace {

const QString service = u"org.freedesktop.portal.Desktop"_s;
const QString path = u"/org/freedesktop/portal/desktop"_s;
const QString interface = u"org.freedesktop.portal.GlobalShortcuts"_s;
// Fixed, so the desktop finds the user's own keys again at the next start.
const QString sessionToken = u"pastiva"_s;

// One entry of the portal's shortcut lists, a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Writes the fields in the order of the D-Bus structure (sa{sv}); the reading operator below must
// keep the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

} // namespace pastiva::portal

// The macro specialises a template of the global namespace, so the surrounding namespace is closed
// for it and reopened after.
Q_DECLARE_METATYPE(pastiva::portal::PortalShortcut)

namespace pastiva::portal {

PortalHotkeyService::PortalHotkeyService(
    TriggerOf triggerOf, DescriptionOf descriptionOf, QDBusConnection bus, QObject *parent)
    : HotkeyService(parent)
    , m_triggerOf(std::move(triggerOf))
    , m_descriptionOf(std::move(descriptionOf))
    , m_bus(std::move(bus))
{
    // QtDBus finds the streaming operators of a type held in a QVariant through this registration,
    // so it must come before shortcutList() is first sent.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_bus.connect(service, path, interface, u"Activated"_s, this, SLOT(onActivated(QDBusMessage)));
}

void PortalHotkeyService::askIfAvailable(
    QObject *context, std::function<void(bool available)> answer, QDBusConnection bus)
{
    // Reads the interface's version property merely to see whether the read succeeds: the number
    // is not looked at. An error, including no answer within 3000 ms, counts as unavailable.
    auto call = QDBusMessage::createMethodCall(service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    call << interface << u"version"_s;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, answer = std::move(answer)] {
        watcher->deleteLater();
        answer(!watcher->isError());
    });
}

QString PortalHotkeyService::trigger(const HotkeyShortcut &shortcut, const KeyCodeMapper &mapper)
{
    // The character is preferred, in lower case. Where it is empty, a control character or a
    // space, the key's portable Qt name is used instead, such as "Space". Shift and Super with C
    // give "SHIFT+LOGO+c".
    QString key = mapper.character(shortcut.keyCode).toLower();
    if (key.isEmpty() || !key.front().isPrint() || key.front().isSpace()) {
        const auto named = mapper.key(shortcut.keyCode);
        key = named ? QKeySequence(*named).toString(QKeySequence::PortableText) : QString();
    }
    if (key.isEmpty())
        return {};
    // The portal calls Super LOGO.
    QStringList parts;
    if (shortcut.modifiers.testFlag(EventModifier::ctrl))
        parts << u"CTRL"_s;
    if (shortcut.modifiers.testFlag(EventModifier::alt))
        parts << u"ALT"_s;
    if (shortcut.modifiers.testFlag(EventModifier::shift))
        parts << u"SHIFT"_s;
    if (shortcut.modifiers.testFlag(EventModifier::super))
        parts << u"LOGO"_s;
    return (parts << key).join(u'+');
}

void PortalHotkeyService::setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut)
{
    // Creates the entry on first use, enabled and without a shortcut. Setting no shortcut on a new
    // name therefore changes nothing and binds nothing.
    auto &entry = m_entries[name];
    if (entry.shortcut == shortcut)
        return;
    entry.shortcut = shortcut;
    scheduleBind();
}

void PortalHotkeyService::setEnabled(const QString &name, bool enabled)
{
    auto &entry = m_entries[name];
    if (entry.enabled == enabled)
        return;
    entry.enabled = enabled;
    scheduleBind();
}

bool PortalHotkeyService::isEnabled(const QString &name) const
{
    // A name not seen before counts as enabled, the default of Entry, and is not added to the
    // table.
    return m_entries.value(name).enabled;
}

HotkeyService::MissingKey PortalHotkeyService::missingKey(const QString &name) const
{
    const Entry entry = m_entries.value(name);
    // Nothing is reported missing while a binding is still under way, nor for a name that asks for
    // no key.
    if (!m_settled || !entry.enabled || !entry.shortcut)
        return MissingKey::none;
    if (m_sessionFailed)
        return MissingKey::noService;
    // An empty description and a name absent from the list both mean that no key was given.
    // Without a usable list, nothing is claimed.
    return m_keysKnown && m_keys.value(name).isEmpty() ? MissingKey::notGiven : MissingKey::none;
}

void PortalHotkeyService::scheduleBind()
{
    // Settings arrive one name at a time at start: bind them together.
    if (m_bindScheduled)
        return;
    m_bindScheduled = true;
    // Answers about keys are out of date from here until settle() runs.
    m_settled = false;
    QTimer::singleShot(0, this, [this] {
        // Cleared before bind(), so that a later change can schedule another binding.
        m_bindScheduled = false;
        bind();
    });
}

void PortalHotkeyService::bind()
{
    // Changes made meanwhile are not lost: onResponse() calls bind() again, which builds the list
    // from the table as it then stands.
    if (m_creatingSession)
        return; // bound when the session is there
    // The counter is shared with list(), so no two requests have the same token. A first start
    // uses pastiva1 to create the session, pastiva2 to bind and pastiva3 to list.
    const QString token = u"pastiva%1"_s.arg(++m_requests);
    if (m_session.isEmpty()) {
        m_creatingSession = true;
        m_createToken = token;
        const QVariantMap options{
            {u"handle_token"_s, token}, {u"session_handle_token"_s, sessionToken}, {u"shortcuts"_s, shortcutList()}};
        auto *watcher = new QDBusPendingCallWatcher(request(u"CreateSession"_s, {options}, token), this);
        // Handles only a failed call. A successful one merely returns the request's handle, and
        // the outcome follows in onResponse().
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, token] {
            watcher->deleteLater();
            // No session comes: no key either.
            if (watcher->isError() && token == m_createToken && m_creatingSession) {
                m_creatingSession = false;
                m_sessionFailed = true;
                settle();
            }
        });
        return;
    }
    m_bindToken = token;
    const QVariantMap options{{u"handle_token"_s, token}};
    request(u"BindShortcuts"_s, {QVariant::fromValue(QDBusObjectPath(m_session)), shortcutList(), QString(), options},
        token);
}

QDBusPendingCall PortalHotkeyService::request(const QString &method, QVariantList arguments, const QString &handleToken)
{
    // Listening before asking: the answer may come before the call returns.
    m_bus.connect(service, requestPath(handleToken), u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
        SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    auto call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return m_bus.asyncCall(call);
}

QString PortalHotkeyService::requestPath(const QString &handleToken) const
{
    // The portal derives the path from the caller's unique bus name, without its colon and with
    // dots as underscores. For ":1.42" and the token pastiva1 it ends in "request/1_42/pastiva1".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return u"/org/freedesktop/portal/desktop/request/%1/%2"_s.arg(sender, handleToken);
}

QVariant PortalHotkeyService::shortcutList() const
{
    QList<PortalShortcut> shortcuts;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // Leaving a name out is how it is unbound: the list holds what should be bound now, not
        // the changes since the last time.
        if (!it->enabled || !it->shortcut)
            continue;
        QVariantMap properties{{u"description"_s, m_descriptionOf(it.key())}};
        // Without a trigger the shortcut is still offered, and the desktop can let the user choose
        // a key.
        if (const QString trigger = m_triggerOf(*it->shortcut); !trigger.isEmpty())
            properties.insert(u"preferred_trigger"_s, trigger);
        shortcuts << PortalShortcut{it.key(), properties};
    }
    return QVariant::fromValue(shortcuts);
}

void PortalHotkeyService::onResponse(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    // Each request has a path of its own that answers once, so its subscription ends here.
    m_bus.disconnect(service, message.path(), u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
        SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    // The member tokens hold the latest request of each kind. An answer to an older binding or
    // list matches none of them and is ignored.
    if (message.path() == requestPath(m_bindToken)) {
        // Whatever the answer, the desktop's list says what it bound.
        list();
        return;
    }
    if (message.path() == requestPath(m_listToken)) {
        onListed(response, results);
        return;
    }
    if (message.path() != requestPath(m_createToken) || !m_creatingSession)
        return;
    m_creatingSession = false;
    // 0: done; the user may also have cancelled (1), or the portal failed.
    if (response != 0) {
        m_sessionFailed = true;
        settle();
        return;
    }
    const QVariant handle = results.value(u"session_handle"_s);
    // A string by the interface's letter, an object path in some portals.
    m_session = handle.userType() == qMetaTypeId<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                    : handle.toString();
    // This second pass finds m_session set and goes on to BindShortcuts.
    if (!m_session.isEmpty())
        bind();
}

void PortalHotkeyService::list()
{
    m_listToken = u"pastiva%1"_s.arg(++m_requests);
    const QVariantMap options{{u"handle_token"_s, m_listToken}};
    auto *watcher = new QDBusPendingCallWatcher(
        request(u"ListShortcuts"_s, {QVariant::fromValue(QDBusObjectPath(m_session)), options}, m_listToken), this);
    // A failure settles the service only if it belongs to the latest list and no newer binding is
    // on its way, since that one will settle it instead.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, token = m_listToken] {
        watcher->deleteLater();
        // A portal without the list: what it bound cannot be known.
        if (watcher->isError() && token == m_listToken && !m_bindScheduled && !m_creatingSession) {
            m_keysKnown = false;
            settle();
        }
    });
}

void PortalHotkeyService::onListed(uint response, const QVariantMap &results)
{
    if (m_bindScheduled || m_creatingSession)
        return; // a newer binding lists again
    m_keys.clear();
    // A refused list leaves the keys unknown rather than missing, so missingKey() does not blame
    // the desktop for them.
    m_keysKnown = response == 0;
    if (response == 0) {
        const auto shortcuts = qdbus_cast<QList<PortalShortcut>>(results.value(u"shortcuts"_s));
        for (const auto &shortcut : shortcuts)
            m_keys.insert(shortcut.id, shortcut.properties.value(u"trigger_description"_s).toString());
    }
    settle();
}

void PortalHotkeyService::settle()
{
    // Set before the signal, so that slots asking isSettled() or missingKey() see the new state.
    m_settled = true;
    emit settled();
}

void PortalHotkeyService::onActivated(const QDBusMessage &message)
{
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const auto arguments = message.arguments();
    const QString session = qdbus_cast<QDBusObjectPath>(arguments.value(0)).path();
    const QString name = arguments.value(1).toString();
    // The signal may concern another session, or a name disabled a moment ago whose new binding
    // has not taken effect yet, so both are checked here.
    if (!m_session.isEmpty() && session == m_session && m_entries.value(name).enabled && m_entries.value(name).shortcut)
        emit keyDown(name);
}

} // namespace pastiva::portal
