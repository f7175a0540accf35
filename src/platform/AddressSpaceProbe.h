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

/** The windows' paints keep at least `bytes` of address space free from now on (the largest
    asked for stands): the room the largest frame the app paints asks before it paints. Set by
    the window layer, which knows the screen and its frames. */
void keepAddressSpaceForPaints (std::size_t bytes) noexcept;
/** The address space the paints keep (0 until a window has painted). */
std::size_t addressSpaceKeptForPaints() noexcept;
/** Whether work that fills the address space (an edit of many notes, a chop of a whole selection)
    may take `bytes` more and still leave what the paints keep. Work that took the last of the
    room left the window's next frame without it: that frame was refused, or, when the work ran
    on while it painted, ended the app in one of the renderer's unchecked allocations. */
bool addressSpaceLeftBesidePaints (std::size_t bytes) noexcept;

/** A test stands for a process near its address-space limit: every probe answers as if only
    `bytes` were free (0: the probe asks the system again). */
void leaveOnlyAddressSpaceForTesting (std::size_t bytes) noexcept;
} // namespace glimmerkey::platform
