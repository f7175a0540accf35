#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace glimmerkey::windows
{
/** The number of running video background threads (sound-track jobs and sync-trace writers),
    raised before such a thread is launched and lowered as the last step of its body. */
extern std::atomic<std::int32_t> videoJobsRunning;

/** Waits until no video background thread runs, at most `timeoutMs`; false when some still do. */
bool waitForVideoJobs (int timeoutMs = 500);

/** Counts a job in videoJobsRunning and runs `body` on a thread of its own; the count drops when
    the body returns. */
void launchVideoJob (std::function<void()> body);
} // namespace glimmerkey::windows
