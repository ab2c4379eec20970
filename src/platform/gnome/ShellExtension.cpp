/*
 * Keeps the link to the Shell extension in both directions. Outgoing calls go through call(),
 * either blocking with a short limit or asynchronously, and are sent only while the state is
 * attached; the greeting alone is sent in any state. Incoming calls arrive through handle() on the
 * bus's thread and are queued to this object's thread, where the state changes and the signals are
 * emitted. The mutex guards what both sides touch, the Shell's owner and the reported focus
 * changes, while the state is atomic so that any thread can test it.
 */
#include "platform/gnome/ShellExtension.h"

#include "platform/gnome/GnomeLog.h"
#include "platform/gnome/ShellCalls.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMutexLocker>

namespace pastiva {

// Found by argument lookup from QtDBus's marshalling.
QDBusArgument &operator<<(QDBusArgument &argument, const PanelMenuEntry &entry)
{
    // The order of the fields is the wire format: it must match operator>> below and what the
    // extension reads.
    argument.beginStructure();
    argument << entry.id << entry.parent << entry.text << entry.enabled << entry.checkable << entry.checked;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PanelMenuEntry &entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.parent >> entry.text >> entry.enabled >> entry.checkable >> entry.checked;
    argument.endStructure();
    return argument;
}

} // namespace pastiva

namespace pastiva::gnome {

using namespace Qt::StringLiterals;

namespace {

// Long enough for a busy Shell, short enough that a copy or a paste never
// waits long on one that hangs.
constexpr int quickCallMs = 300;
constexpr int typingCallMs = 1000;
// As many as the extension keeps.
constexpr qsizetype keptReports = 16;

// Reads an array of structures. The fields come in the order of FocusChanged's arguments in
// handle(), and must be read in that order, since D-Bus sends no field names.
QList<FocusChange> focusChangesFrom(const QDBusArgument &argument)
{
    QList<FocusChange> changes;
    argument.beginArray();
    while (!argument.atEnd()) {
        FocusChange change;
        argument.beginStructure();
        argument >> change.moment >> change.applicationId >> change.sandboxedId >> change.wmClass
            >> change.wmClassInstance >> change.pid;
        argument.endStructure();
        changes.append(change);
    }
    argument.endArray();
    return changes;
}

} // namespace

ShellExtension::ShellExtension(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_calls(std::make_unique<ShellCalls>(*this))
{
    // QtDBus can marshal only registered types: without both, the list showPanelMenu() wraps in a
    // QVariant could not be sent.
    qDBusRegisterMetaType<PanelMenuEntry>();
    qDBusRegisterMetaType<QList<PanelMenuEntry>>();
}

ShellExtension::~ShellExtension()
{
    // Unregistered while m_calls still lives, so that the bus is not left with a pointer to a
    // destroyed object.
    if (m_registered)
        m_bus.unregisterObject(objectPath());
}

QString ShellExtension::objectPath()
{
    return QStringLiteral("/com/norvell/Pastiva/GnomeShell");
}

QString ShellExtension::interfaceName()
{
    return QStringLiteral("com.norvell.Pastiva.GnomeShell");
}

QString ShellExtension::extensionPath()
{
    return QStringLiteral("/com/norvell/Pastiva/ShellExtension");
}

QString ShellExtension::extensionInterface()
{
    return QStringLiteral("com.norvell.Pastiva.ShellExtension");
}

QString ShellExtension::shellService()
{
    return QStringLiteral("org.gnome.Shell");
}

bool ShellExtension::start()
{
    // Watching starts before the owner is asked for below, so a Shell that starts or restarts in
    // between is not missed.
    m_shellWatcher = new QDBusServiceWatcher(shellService(), m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_shellWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &owner) {
            setShellOwner(owner);
            // A new owner is a new Shell process, so what the old one answered no longer holds.
            // With an empty owner the Shell has gone, and the state stays unknown until one
            // appears.
            setState(State::unknown);
            if (!owner.isEmpty())
                greet();
        });
    // Known before our object answers anyone, so that no call of the Shell
    // is refused for want of it.
    if (auto *interface = m_bus.interface()) {
        const QDBusReply<QString> owner = interface->serviceOwner(shellService());
        setShellOwner(owner.isValid() ? owner.value() : QString());
    }
    m_registered = m_bus.registerVirtualObject(objectPath(), m_calls.get());
    if (!m_registered) {
        qCWarning(gnomeLog) << "Cannot serve the GNOME Shell extension's calls:" << m_bus.lastError().message();
        return false;
    }
    greet();
    return true;
}

bool ShellExtension::isShell(const QString &sender) const
{
    const QMutexLocker lock(&m_mutex);
    // Both sides are unique connection names, such as ":1.42", not the well-known name. Without a
    // Shell the stored owner is empty, so an empty sender has to be ruled out first.
    return !sender.isEmpty() && sender == m_shellOwner;
}

void ShellExtension::setShellOwner(const QString &owner)
{
    const QMutexLocker lock(&m_mutex);
    m_shellOwner = owner;
}

void ShellExtension::greet()
{
    auto message = QDBusMessage::createMethodCall(shellService(), extensionPath(), extensionInterface(), "Hello"_L1);
    // Allows 300 * 10 = 3000 ms, since nothing blocks on this call.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, quickCallMs * 10), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &ShellExtension::onGreeted);
}

void ShellExtension::onGreeted(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<QString> reply = *watcher;
    if (!reply.isError()) {
        setState(State::attached);
        return;
    }
    // An error is weighed against the current state, because the extension's own Hello may have
    // arrived while ours was on its way. A refusal counts regardless; other errors never undo an
    // attachment.
    const QString error = reply.error().name();
    if (error == ShellCalls::accessDeniedError()) {
        qCWarning(gnomeLog) << "Pastiva's GNOME Shell extension serves another Pastiva program than this one; "
                               "install this one's extension, or run the program it names";
        setState(State::refused);
    } else if (error == "org.freedesktop.DBus.Error.UnknownObject"_L1
        || error == "org.freedesktop.DBus.Error.UnknownMethod"_L1) {
        // Unless it is being enabled right now: then its own greeting follows.
        if (state() != State::attached)
            setState(State::missing);
    } else if (state() != State::attached) {
        setState(State::unknown);
    }
}

void ShellExtension::setState(State state)
{
    // exchange() stores the new state and yields the old one in a single step, so repeated
    // greetings log and emit nothing.
    if (m_state.exchange(state) == state)
        return;
    if (state == State::attached)
        qCInfo(gnomeLog) << "Pastiva's GNOME Shell extension answers: it tells the front application, pastes, "
                            "binds the popup's hotkey and shows the panel icon";
    emit stateChanged(state);
}

// Arguments are copied out of the message here and captured by value, because the queued calls run
// after it is gone. Calls still queued when this object is destroyed are dropped. An unknown
// member, or a known one with the wrong number of arguments where that is checked, does nothing.
void ShellExtension::handle(const QDBusMessage &message)
{
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    // Queued to the main thread, since the bus may hand calls to any thread.
    const auto later = [this](auto call) { QMetaObject::invokeMethod(this, call, Qt::QueuedConnection); };
    if (member == "Hello"_L1) {
        later([this] { setState(State::attached); });
    } else if (member == "Goodbye"_L1) {
        later([this] { setState(State::missing); });
    } else if (member == "FocusChanged"_L1 && arguments.size() == 6) {
        const FocusChange change{arguments[0].toLongLong(), arguments[1].toString(), arguments[2].toString(),
            arguments[3].toString(), arguments[4].toString(), arguments[5].toUInt()};
        {
            // Stored at once instead of being queued, so recentFocusChanges() sees it even while
            // the main thread is blocked. The 17th report pushes out the first, which keeps the
            // list at 16, oldest first.
            const QMutexLocker lock(&m_mutex);
            m_reported.append(change);
            if (m_reported.size() > keptReports)
                m_reported.removeFirst();
        }
        later([this, change] { emit focusChanged(change); });
    } else if (member == "HotkeyPressed"_L1) {
        later([this] { emit hotkeyPressed(); });
    } else if (member == "PanelIconClicked"_L1 && arguments.size() == 6) {
        const uint button = arguments[0].toUInt();
        const uint modifiers = arguments[1].toUInt();
        const QRect geometry(arguments[2].toInt(), arguments[3].toInt(), arguments[4].toInt(), arguments[5].toInt());
        later([this, button, modifiers, geometry] { emit panelIconClicked(button, modifiers, geometry); });
    } else if (member == "PanelMenuActivated"_L1 && arguments.size() == 1) {
        const int id = arguments[0].toInt();
        later([this, id] { emit panelMenuActivated(id); });
    }
}

QDBusMessage ShellExtension::call(const QString &method, const QVariantList &arguments) const
{
    auto message = QDBusMessage::createMethodCall(shellService(), extensionPath(), extensionInterface(), method);
    message.setArguments(arguments);
    return message;
}

QDBusMessage ShellExtension::callAndWait(const QString &method, const QVariantList &arguments) const
{
    // An empty message has the type InvalidMessage, so callers that test for ReplyMessage treat
    // "not attached" just like an error or a timeout.
    if (!isAttached())
        return {};
    // Typing gets 1000 ms, everything else 300 ms.
    return m_bus.call(call(method, arguments), QDBus::Block, method == "TypeKeys"_L1 ? typingCallMs : quickCallMs);
}

std::optional<QList<FocusChange>> ShellExtension::focusHistory() const
{
    const auto reply = callAndWait(QStringLiteral("FocusHistory"), {});
    // An empty history still counts as an answer: it gives an empty list, not nullopt, and
    // recentFocusChanges() then does not fall back to the stored reports.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    return focusChangesFrom(reply.arguments().constFirst().value<QDBusArgument>());
}

QList<FocusChange> ShellExtension::recentFocusChanges() const
{
    if (auto changes = focusHistory())
        return *changes;
    // Locked only after the blocking call has ended; holding the mutex during it would stall
    // handle() and isShell() on the bus's thread.
    const QMutexLocker lock(&m_mutex);
    return m_reported;
}

bool ShellExtension::typeKeys(const QList<quint32> &evdevKeyCodes) const
{
    const auto reply = callAndWait(QStringLiteral("TypeKeys"), {QVariant::fromValue(evdevKeyCodes)});
    return reply.type() == QDBusMessage::ReplyMessage;
}

std::optional<quint32> ShellExtension::heldModifiers() const
{
    const auto reply = callAndWait(QStringLiteral("HeldModifiers"), {});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    return reply.arguments().constFirst().toUInt();
}

bool ShellExtension::activateWindowOf(quint32 pid) const
{
    const auto reply = callAndWait(QStringLiteral("ActivateWindowOf"), {pid});
    // value(0) gives an invalid QVariant when the reply has no arguments, which reads as false.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

// `answer` runs once the reply or an error arrives, with false for an error. While the extension
// is not attached nothing is sent and `answer` is not called.
void ShellExtension::setHotkey(const QString &accelerator, std::function<void(bool bound)> answer)
{
    if (!isAttached())
        return;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call("SetHotkey"_L1, {accelerator})), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [answer = std::move(answer)](auto *finished) {
        finished->deleteLater();
        const QDBusPendingReply<bool> reply = *finished;
        if (answer)
            answer(!reply.isError() && reply.value());
    });
}

void ShellExtension::setPanelIcon(bool visible, const QString &icon, bool faded, const QString &title)
{
    // No reply is awaited, and the values are not kept: a caller has to set the icon again once
    // the state becomes attached.
    if (isAttached())
        m_bus.asyncCall(call("SetPanelIcon"_L1, {visible, icon, faded, title}));
}

void ShellExtension::showPanelMenu(const QList<PanelMenuEntry> &entries)
{
    if (isAttached())
        m_bus.asyncCall(call("ShowPanelMenu"_L1, {QVariant::fromValue(entries)}));
}

} // namespace pastiva::gnome
