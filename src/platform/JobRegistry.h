#pragma once

#include <juce_core/juce_core.h>

#include <functional>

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
};
} // namespace glimmerkey::platform
