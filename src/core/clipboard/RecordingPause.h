#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace pastiva {

class Defaults;
class Scheduler;

// Recording switched off for a while, or until the user switches it on again.
// The switch itself stays the ignoreEvents setting, which every other way of
// pausing (Alt+click, the Ignore pane, `pastiva defaults write`) also turns; a
// timed pause adds its end, in wall-clock time, as ignoreEventsUntil. So a
// program started again keeps a pause that has not ended yet and ends one
// that has, and recording switched on by any of those ways also drops a
// pending end.
class RecordingPause final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordingPause)

public:
    using Clock = std::function<QDateTime()>;

    // The longest timed pause: a week.
    static constexpr std::chrono::minutes longest{7 * 24 * 60};

    RecordingPause(Defaults &defaults, Scheduler &scheduler, Clock now = &QDateTime::currentDateTimeUtc,
        QObject *parent = nullptr);
    ~RecordingPause() override;

    // For `duration` (at most `longest`), or until resume() without one.
    void pause(std::optional<std::chrono::minutes> duration);
    void resume();

    bool isPaused() const;
    // When a timed pause ends; none while recording, or paused until resumed.
    std::optional<QDateTime> endsAt() const;

signals:
    // Paused, resumed, or the end moved, however that came about.
    void changed();

private:
    void follow();
    void clearWake();
    void wakeAt(const QDateTime &end);

    Defaults &m_defaults;
    Scheduler &m_scheduler;
    Clock m_now;
    struct State {
        bool paused = false;
        std::optional<QDateTime> end;
        friend bool operator==(const State &, const State &) = default;
    };

    unsigned long long m_wake = 0;
    bool m_writing = false;
    State m_state;
};

} // namespace pastiva
