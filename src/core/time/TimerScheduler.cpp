/*
 * Gives each block its own single-shot QTimer, kept in m_timers under its token until the timer
 * fires or is cancelled; both ways go through cancel().
 */
#include "core/time/TimerScheduler.h"

#include <QTimer>

namespace pastiva {

Scheduler &Scheduler::main()
{
    static auto *const scheduler = new TimerScheduler; // lives for the whole process
    return *scheduler;
}

TimerScheduler::~TimerScheduler()
{
    for (auto &[token, timer] : m_timers)
        delete timer;
}

Scheduler::Token TimerScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> block)
{
    // Counting starts at 1, so token 0 matches no timer.
    const Token token = ++m_next;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, token, block = std::move(block)] {
        cancel(token); // forget it first: the block may schedule again
        block();
    });
    m_timers.emplace(token, timer);
    timer->start(delay);
    return token;
}

void TimerScheduler::cancel(Token token)
{
    const auto it = m_timers.find(token);
    if (it == m_timers.end())
        return;
    it->second->stop();
    // Not a plain delete: when the timer fires, this runs inside its own signal, and the block it
    // holds is still to be called.
    it->second->deleteLater();
    m_timers.erase(it);
}

} // namespace pastiva
