#pragma once

namespace glimmerkey::platform
{
/** Hands the pages of the C library's heap that hold only freed blocks back to the system.
    Freed memory otherwise stays resident: after the cells of a whole big sketch go, hundreds of
    megabytes the program no longer uses. It walks every arena under that arena's lock (tens of
    milliseconds over a heap of hundreds of thousands of notes), so it is called off the window's
    and the audio thread, and only after a big release. It does nothing until the process allows
    it (allowFreeHeapGiveBack). */
void giveFreeHeapPagesBack() noexcept;

/** Lets giveFreeHeapPagesBack() work: for the stand-alone app, whose heap is its own. A plug-in
    never calls it: in a host's process every thread that allocates while an arena is walked
    waits for it, the host's and other plug-ins' audio threads among them. */
void allowFreeHeapGiveBack() noexcept;
} // namespace glimmerkey::platform
