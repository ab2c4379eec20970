#include "platform/ShortTurns.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace pastiva {

void askForShortTurns()
{
    // The kernel's struct sched_attr in its first form (the C library has
    // no wrapper, and the kernel header clashes with the C library's).
    struct {
        uint32_t size, policy;
        uint64_t flags;
        int32_t nice;
        uint32_t priority;
        uint64_t runtime, deadline, period;
    } attributes{sizeof attributes, SCHED_OTHER, 0, 0, 0, 100'000 /* ns */, 0, 0};
    attributes.nice = ::getpriority(PRIO_PROCESS, 0);
    [[maybe_unused]] const long result = ::syscall(SYS_sched_setattr, 0, &attributes, 0);
}

} // namespace pastiva
