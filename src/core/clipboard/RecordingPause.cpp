#include "core/clipboard/RecordingPause.h"

#include "core/logging/Logging.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/time/Scheduler.h"

#include <QScopedValueRollback>
#include <QTimeZone>

#include <algorithm>

namespace pastiva {

namespace {

// A timer counts the time the machine is awake; a laptop that slept through
// the end of a pause learns of it at the next look, at most this much later.
constexpr std::chrono::milliseconds longestWait = std::chrono::minutes(1);

QDateTime fromSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

} // namespace

RecordingPause::RecordingPause(Defaults &defaults, Scheduler &scheduler, Clock now, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_scheduler(scheduler)
    , m_now(std::move(now))
{
    m_defaults.observe(Keys::ignoreEvents, this, [this](bool) { follow(); });
    m_defaults.observe(Keys::ignoreEventsUntil, this, [this](double) { follow(); });
    follow();
}

RecordingPause::~RecordingPause()
{
    clearWake();
}

void RecordingPause::pause(std::optional<std::chrono::minutes> duration)
{
    double end = 0; // until resumed
    if (duration) {
        const auto length = std::chrono::milliseconds(std::clamp(*duration, std::chrono::minutes(1), longest));
        end = double(m_now().toMSecsSinceEpoch() + length.count()) / 1000;
    }
    {
        // One change for the pair, whichever of them the file shows first.
        const QScopedValueRollback writing(m_writing, true);
        m_defaults.setValue(Keys::ignoreOnlyNextEvent, false);
        m_defaults.setValue(Keys::ignoreEventsUntil, end);
        m_defaults.setValue(Keys::ignoreEvents, true);
    }
    qCInfo(pastivaLog).noquote() << (duration ? QStringLiteral("Recording paused for %1 minutes").arg(duration->count())
                                              : QStringLiteral("Recording paused until resumed"));
    follow();
}

void RecordingPause::resume()
{
    {
        const QScopedValueRollback writing(m_writing, true);
        m_defaults.setValue(Keys::ignoreEvents, false);
        m_defaults.setValue(Keys::ignoreOnlyNextEvent, false);
        m_defaults.reset(Keys::ignoreEventsUntil);
    }
    follow();
}

bool RecordingPause::isPaused() const
{
    return m_defaults.value(Keys::ignoreEvents);
}

std::optional<QDateTime> RecordingPause::endsAt() const
{
    const double end = m_defaults.value(Keys::ignoreEventsUntil);
    if (!isPaused() || end <= 0)
        return std::nullopt;
    return fromSeconds(end);
}

void RecordingPause::follow()
{
    if (m_writing)
        return;
    clearWake();
    // Switched on by another way: an end left behind would switch it off
    // again at a restart's first look, or never mean anything.
    if (!isPaused() && m_defaults.value(Keys::ignoreEventsUntil) != 0) {
        const QScopedValueRollback writing(m_writing, true);
        m_defaults.reset(Keys::ignoreEventsUntil);
    }
    if (const auto end = endsAt()) {
        if (*end <= m_now()) {
            qCInfo(pastivaLog) << "The pause is over: recording again";
            resume();
            return;
        }
        wakeAt(*end);
    }
    const State state{isPaused(), endsAt()};
    if (state != m_state) {
        m_state = state;
        emit changed();
    }
}

void RecordingPause::wakeAt(const QDateTime &end)
{
    const auto left = std::chrono::milliseconds(m_now().msecsTo(end));
    m_wake = m_scheduler.schedule(std::min(left, longestWait), [this] {
        m_wake = 0;
        follow();
    });
}

void RecordingPause::clearWake()
{
    m_scheduler.cancel(std::exchange(m_wake, 0));
}

} // namespace pastiva
