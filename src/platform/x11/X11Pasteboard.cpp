#include "platform/x11/X11Pasteboard.h"

#include "platform/CaptureTrace.h"
#include "platform/TargetTranslation.h"
#include "platform/x11/ClipboardLog.h"
#include "platform/x11/ClipboardWatcher.h"
#include "platform/x11/SelectionOwner.h"
#include "platform/x11/X11FrontApplication.h"

#include <QTimer>

namespace pastiva::x11 {

namespace {

// Programs wait for the answer to a save request before they quit (Qt for
// five seconds); the history decides long before this.
constexpr auto saveDecisionTimeout = std::chrono::seconds(2);

} // namespace

template <typename Call> void X11Pasteboard::toOwner(Call call, Qt::ConnectionType type)
{
    if (!m_ownerThread.isRunning())
        return;
    QMetaObject::invokeMethod(
        m_owner, [owner = m_owner, call] { call(owner); }, type);
}

X11Pasteboard::X11Pasteboard(const FrontApplication *frontApplication, QObject *parent)
    : X11Pasteboard(frontApplication, nullptr, parent)
{
}

X11Pasteboard::X11Pasteboard(const X11FrontApplication &frontApplication, QObject *parent)
    : X11Pasteboard(&frontApplication, &frontApplication, parent)
{
}

X11Pasteboard::X11Pasteboard(
    const FrontApplication *frontApplication, const X11FrontApplication *followed, QObject *parent)
    : Pasteboard(parent)
    , m_frontApplication(frontApplication)
    , m_keeper(ClipboardKeeper::Actions{
          [this](
              const QList<PasteboardItem> &items, ClipboardKeeper::Window replacing, ClipboardKeeper::Timestamp since) {
              const auto offers = TargetTranslation::x11OffersFor(items);
              toOwner([offers, replacing, since](SelectionOwner *owner) { owner->reoffer(offers, replacing, since); });
              emit copyKept();
          },
          [this](std::uint64_t request, bool saved) {
              toOwner([request, saved](SelectionOwner *owner) { owner->answerSave(request, saved); });
          },
      })
    , m_owner(new SelectionOwner)
{
    m_ownerThread.setObjectName(QStringLiteral("clipboard owner"));
    if (!m_owner->isConnected()) {
        qCWarning(x11ClipboardLog) << "Cannot connect to the X server; the clipboard is not watched";
        return;
    }
    const auto front
        = followed ? ClipboardWatcher::Front(std::cref(*followed)) : ClipboardWatcher::Front(frontApplication);
    m_watcher = std::make_unique<ClipboardWatcher>(front, m_owner->window(), SelectionReader::Timeouts{});
    connect(m_watcher.get(), &ClipboardWatcher::copied, this, &X11Pasteboard::onCopied);
    connect(m_watcher.get(), &ClipboardWatcher::unreadable, this, [this](uint owner) { m_keeper.unreadable(owner); });
    connect(m_watcher.get(), &ClipboardWatcher::ownerGone, this,
        [this](uint owner, uint since) { m_keeper.ownerGone(owner, since); });
    connect(m_watcher.get(), &ClipboardWatcher::cleared, this, &X11Pasteboard::onCleared);
    connect(m_owner, &SelectionOwner::saveRequested, this, &X11Pasteboard::onSaveRequested);
    // Said from here, on the main thread: a server that went away usually
    // ends the program too, through Qt's exit(), and the threads noticing it
    // first must not use the logging that exit is tearing down meanwhile.
    connect(m_watcher.get(), &ClipboardWatcher::connectionLost, this,
        [] { qCWarning(x11ClipboardLog) << "Lost the connection to the X server; clipboard changes go unseen"; });
    connect(m_owner, &SelectionOwner::connectionLost, this,
        [] { qCWarning(x11ClipboardLog) << "Lost the connection to the X server; our copies are no longer served"; });

    m_owner->moveToThread(&m_ownerThread);
    connect(&m_ownerThread, &QThread::finished, m_owner, &QObject::deleteLater);
    m_ownerThread.start();
    toOwner([](SelectionOwner *owner) { owner->start(); });
    m_watcher->setObjectName(QStringLiteral("clipboard reader"));
    m_watcher->start();
}

X11Pasteboard::~X11Pasteboard()
{
    if (m_watcher)
        m_watcher->stop();
    if (!m_ownerThread.isRunning()) {
        delete m_owner;
        return;
    }
    QMetaObject::invokeMethod(
        m_owner, [owner = m_owner] { owner->finish(); }, Qt::BlockingQueuedConnection);
    m_ownerThread.quit();
    m_ownerThread.wait();
}

bool X11Pasteboard::isConnected() const
{
    return m_watcher && m_watcher->isConnected();
}

qint64 X11Pasteboard::changeCount() const
{
    return m_snapshots.changeCount();
}

std::optional<PasteboardSnapshot> X11Pasteboard::takeSnapshot()
{
    auto snapshot = m_snapshots.take();
    if (!snapshot)
        return std::nullopt;
    // The history marks what it records while it handles the snapshot; by the
    // next turn of the event loop its decision is made.
    QMetaObject::invokeMethod(
        this, [this, count = snapshot->changeCount] { m_keeper.notRecorded(count); }, Qt::QueuedConnection);
    return snapshot;
}

void X11Pasteboard::write(const QList<PasteboardItem> &items)
{
    const auto offers = TargetTranslation::x11OffersFor(items);
    // Waiting for the owner's thread (it only ever waits for the server) means
    // that once we return, a program that pastes gets what we wrote.
    bool taken = true;
    toOwner([offers, &taken](SelectionOwner *owner) { taken = owner->own(offers); }, Qt::BlockingQueuedConnection);
    // The clipboard still holds what another program put there: that is the
    // change to record, not ours.
    setWriteError(taken ? QString() : QStringLiteral("Could not take the clipboard"));
    if (!taken)
        return;
    m_keeper.replaced();
    m_snapshots.push(items, frontApplicationNow());
    emit changed();
}

bool X11Pasteboard::writePrimary(const QList<PasteboardItem> &items)
{
    const auto offers = TargetTranslation::x11OffersFor(items);
    bool taken = false;
    toOwner(
        [offers, &taken](SelectionOwner *owner) { taken = owner->ownPrimary(offers); }, Qt::BlockingQueuedConnection);
    return taken;
}

void X11Pasteboard::clear()
{
    toOwner([](SelectionOwner *owner) { owner->clear(); }, Qt::BlockingQueuedConnection);
    m_keeper.replaced();
    m_snapshots.push({}, frontApplicationNow());
    emit changed();
}

void X11Pasteboard::markRecorded(qint64 changeCount)
{
    m_keeper.recorded(changeCount);
}

void X11Pasteboard::onCopied(
    uint owner, const QList<PasteboardItem> &items, const std::optional<ApplicationInfo> &front)
{
    const qint64 count = m_snapshots.push(items, front);
    traceCapture("queued", count);
    // The keeper learns of the copy before anyone can mark it recorded.
    m_keeper.copied(count, owner, items);
    emit changed();
}

void X11Pasteboard::onCleared()
{
    m_keeper.replaced();
    m_snapshots.push({}, frontApplicationNow());
    emit changed();
}

void X11Pasteboard::onSaveRequested(quint64 request, uint owner)
{
    m_keeper.saveRequested(request, owner);
    QTimer::singleShot(saveDecisionTimeout, this, [this, request] { m_keeper.expire(request); });
}

std::optional<ApplicationInfo> X11Pasteboard::frontApplicationNow() const
{
    return m_frontApplication ? m_frontApplication->current() : std::nullopt;
}

} // namespace pastiva::x11
