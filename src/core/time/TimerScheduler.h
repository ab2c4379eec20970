#pragma once

#include "core/time/Scheduler.h"

#include <QObject>

#include <map>

class QTimer;

namespace pastiva {

// Scheduler on Qt timers of the thread it lives in.
class TimerScheduler final : public QObject, public Scheduler {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerScheduler)

public:
    using QObject::QObject;
    ~TimerScheduler() override;

    Token schedule(std::chrono::milliseconds delay, std::function<void()> block) override;
    void cancel(Token token) override;

private:
    std::map<Token, QTimer *> m_timers;
    Token m_next = 0;
};

} // namespace pastiva
