/*
 * Looks a process up by id with signal 0, which tests for it without delivering anything.
 */
#include "platform/ProcessLiveness.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace glimmerkey::platform
{
int ProcessLiveness::currentId() noexcept
{
    return (int) getpid();
}

bool ProcessLiveness::isRunning (int processId) noexcept
{
    // kill would take zero or a negative id as a group of processes.
    if (processId <= 0)
        return false;
    if (processId == currentId())
        return true;
    return kill ((pid_t) processId, 0) == 0 || errno == EPERM;
}
} // namespace glimmerkey::platform
