#pragma once

#include <chrono>
#include <functional>

namespace pastiva {

// Runs blocks later on the main thread. The seam that lets tests drive every
// delay (throttled search, preview delay, the pause before a shortcut) without
// sleeping.
class Scheduler {
public:
    using Token = unsigned long long;

    virtual ~Scheduler() = default;
    virtual Token schedule(std::chrono::milliseconds delay, std::function<void()> block) = 0;
    // Cancelling a block that already ran, or token 0, does nothing.
    virtual void cancel(Token token) = 0;

    // The real one, on the main thread's event loop.
    static Scheduler &main();
};

} // namespace pastiva
