#include "windows/video/media/VideoJobs.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::windows
{
std::atomic<std::int32_t> videoJobsRunning { 0 };

bool waitForVideoJobs (int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (videoJobsRunning.load() > 0)
    {
        if (juce::Time::getMillisecondCounterHiRes() - start >= timeoutMs)
            return false;
        juce::Thread::sleep (2);
    }
    return true;
}

namespace
{
/** At unload, a job still running would run on in unmapped code: the library waits for them
    (each stops soon after its cancel flag, its file reads are interrupted). */
struct JobsAtUnload
{
    ~JobsAtUnload() { waitForVideoJobs (5000); }
} jobsAtUnload;
} // namespace

void launchVideoJob (std::function<void()> body)
{
    videoJobsRunning.fetch_add (1);
    if (! juce::Thread::launch ([body = std::move (body)] {
            body();
            videoJobsRunning.fetch_sub (1);
        }))
        videoJobsRunning.fetch_sub (1);
}
} // namespace glimmerkey::windows
