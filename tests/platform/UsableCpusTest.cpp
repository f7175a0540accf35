// Helper pools are sized from the CPUs the process may run on, which a host, a container or
// `taskset` can make fewer than the machine's.
#include "platform/UsableCpus.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

namespace
{
/** Runs `check` with the calling thread pinned to the first `count` CPUs it may use; its own mask
    comes back afterwards. */
template <typename Check>
void pinnedTo (int count, Check&& check)
{
    cpu_set_t before, pinned;
    ASSERT_EQ (sched_getaffinity (0, sizeof (before), &before), 0);
    CPU_ZERO (&pinned);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET (cpu, &before))
        {
            CPU_SET (cpu, &pinned);
            ++taken;
        }
    ASSERT_EQ (taken, count);
    ASSERT_EQ (sched_setaffinity (0, sizeof (pinned), &pinned), 0);
    check();
    ASSERT_EQ (sched_setaffinity (0, sizeof (before), &before), 0);
}
} // namespace

TEST (UsableCpus, FollowTheAffinityMaskNotTheMachine)
{
    using namespace glimmerkey::platform;
    pinnedTo (1, [] {
        EXPECT_EQ (usableCpuCount(), 1);
        EXPECT_EQ (helperThreadsBesideCaller (7), 0) << "on one CPU the caller works alone";
    });
    if (std::thread::hardware_concurrency() >= 2 && usableCpuCount() >= 2)
        pinnedTo (2, [] {
            EXPECT_EQ (usableCpuCount(), 2);
            EXPECT_EQ (helperThreadsBesideCaller (7), 1);
            EXPECT_EQ (helperThreadsBesideCaller (0), 0);
        });
    EXPECT_GE (usableCpuCount(), 1);
    EXPECT_LE (helperThreadsBesideCaller (3), 3);
}
