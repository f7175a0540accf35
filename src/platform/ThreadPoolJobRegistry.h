#pragma once

#include "platform/JobRegistry.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace glimmerkey::platform
{
/** Runs the window's jobs on a small pool of background threads and posts each completion to the
    message thread. Destroying the registry stops waiting jobs, waits for running ones and drops
    every completion not delivered yet. */
class ThreadPoolJobRegistry : public JobRegistry
{
public:
    explicit ThreadPoolJobRegistry (int numThreads = 2);
    ~ThreadPoolJobRegistry() override;

    void start (const juce::String& name, Job job, Completion completion) override;

    /** Jobs started and not yet finished. */
    int runningJobs() const { return pool.getNumJobs(); }

private:
    juce::ThreadPool pool;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};
} // namespace glimmerkey::platform
