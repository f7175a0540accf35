#pragma once

#include "platform/JobProgress.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace glimmerkey::platform
{
/** Where long work of the window runs (file analysis, scans, exports): away from the message
    thread, its result handed back to the message thread. This form runs the job and then its
    completion at once on the calling thread, which is what tests want; the window uses
    ThreadPoolJobRegistry. */
class JobRegistry
{
public:
    /** Runs on the job thread; its answer goes to the completion. */
    using Job = std::function<juce::var()>;
    /** Runs on the message thread unless the registry was shut down first. A completion that
        touches a window part must hold a weak reference to it and do nothing when it is gone. */
    using Completion = std::function<void (const juce::var& result)>;

    virtual ~JobRegistry() = default;

    /** Starts a job; `name` shows in diagnostics. */
    virtual void start (const juce::String& name, Job job, Completion completion)
    {
        juce::ignoreUnused (name);
        const auto result = job ? job() : juce::var();
        if (completion)
            completion (result);
    }

    /** A job that tells how far it got and may be cancelled: it gets the handle to report
        through and to look at between its steps. */
    using TrackedJob = std::function<juce::var (JobProgress& progress)>;

    /** Starts `job` as start() does and gives the handle it reports through, which the window
        shows and cancels through. The completion runs after a cancel too: the job tells it what
        it left (the handle says whether it was cancelled). */
    std::shared_ptr<JobProgress> startTracked (const juce::String& name, TrackedJob job, Completion completion)
    {
        auto progress = std::make_shared<JobProgress>();
        start (
            name, [progress, job = std::move (job)] { return job ? job (*progress) : juce::var(); }, std::move (completion));
        return progress;
    }
};
} // namespace glimmerkey::platform
