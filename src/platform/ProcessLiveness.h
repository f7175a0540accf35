#pragma once

namespace glimmerkey::platform
{
/** Whether another process is still running: marker files that several processes of the user
    share are owned by a process id, and a mark left by a live process is not a crash mark. */
struct ProcessLiveness
{
    static int currentId() noexcept;
    /** True when a process with this id exists (even one this user may not signal). */
    static bool isRunning (int processId) noexcept;
};
} // namespace glimmerkey::platform
