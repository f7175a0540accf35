#pragma once

namespace glimmerkey::editor
{
class ServiceJobs;

/** Stops the process-wide online services' threads when JUCE shuts down in this library (the
    host released the last plug-in instance, the stand-alone app quits), before the library can be
    unloaded: no service thread may run once the library's code is gone, and none may be left to
    join while the loader unloads it. Their requests are cut, so the wait is short. The services
    take jobs again if JUCE starts up again in the same process. */
struct ServiceShutdown
{
    /** Puts the jobs of a process-wide owner under the watch (for its whole life). */
    static void watch (ServiceJobs& jobs);
    /** Takes them off (the owner is being destroyed). */
    static void unwatch (ServiceJobs& jobs);
    /** Makes sure JUCE's shutdown will stop the watched jobs: call before posting a job. */
    static void arm();
};
} // namespace glimmerkey::editor
