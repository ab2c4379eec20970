#pragma once

#include "core/time/Scheduler.h"

#include <map>
#include <utility>

namespace pastiva::test {

// A scheduler on a clock that moves only when the test says so.
class FakeScheduler final : public Scheduler {
public:
    Token schedule(std::chrono::milliseconds delay, std::function<void()> block) override
    {
        const Token token = ++m_next;
        m_pending.emplace(token, std::pair{m_now + delay, std::move(block)});
        return token;
    }
    void cancel(Token token) override { m_pending.erase(token); }

    // Runs, in time order, every block due by now + `duration`.
    void advance(std::chrono::milliseconds duration)
    {
        const auto end = m_now + duration;
        for (;;) {
            auto next = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->second.first <= end && (next == m_pending.end() || it->second.first < next->second.first))
                    next = it;
            }
            if (next == m_pending.end())
                break;
            m_now = next->second.first;
            auto block = std::move(next->second.second);
            m_pending.erase(next);
            block();
        }
        m_now = end;
    }
    std::size_t pendingCount() const { return m_pending.size(); }
    // The time the clock has moved since the scheduler was made.
    std::chrono::milliseconds now() const { return m_now; }

private:
    std::chrono::milliseconds m_now{0};
    Token m_next = 0;
    std::map<Token, std::pair<std::chrono::milliseconds, std::function<void()>>> m_pending;
};

} // namespace pastiva::test
