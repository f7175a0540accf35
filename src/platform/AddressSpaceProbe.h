#pragma once

#include <cstddef>

namespace glimmerkey::platform
{
/** Whether the process could map `bytes` more of address space now: a mapping that reserves no
    memory is made and let go at once (two system calls, no page touched).

    Some allocations are made where running out cannot be refused: JUCE's renderer takes the edge
    table of every fill with an unchecked malloc and writes through the null it gets, which ends
    the app. Work that makes such allocations asks first, and refuses itself while the room is not
    there (near an address-space limit, such as the one the random-input runs set). */
bool addressSpaceLeft (std::size_t bytes) noexcept;

/** A test stands for a process near its address-space limit: every probe answers as if only
    `bytes` were free (0: the probe asks the system again). */
void leaveOnlyAddressSpaceForTesting (std::size_t bytes) noexcept;
} // namespace glimmerkey::platform
