#pragma once

namespace glimmerkey::platform
{
/** Hands the pages of the C library's heap that hold only freed blocks back to the system.
    Freed memory otherwise stays resident: after the cells of a whole big sketch go, hundreds of
    megabytes the program no longer uses. It walks every arena under that arena's lock (tens of
    milliseconds over a heap of hundreds of thousands of notes), so it is called off the window's
    and the audio thread, and only after a big release. A call, not a setting of the heap: a
    plug-in may make it in its host's process. */
void giveFreeHeapPagesBack() noexcept;
} // namespace glimmerkey::platform
