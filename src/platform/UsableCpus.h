#pragma once

namespace glimmerkey::platform
{
/** How many CPUs this process may run on (its affinity mask: fewer than the machine's when a
    host, a container or `taskset` pins it to some), at least 1. Helper pools are sized from this,
    never from the machine's count: seven helpers on two usable cores only queue behind each other. */
int usableCpuCount() noexcept;

/** Helpers for a pool that works beside the calling thread: one fewer than the usable CPUs, held
    to 0..`most`. */
int helperThreadsBesideCaller (int most) noexcept;
} // namespace glimmerkey::platform
