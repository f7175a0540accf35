#pragma once

#include "platform/JobRegistry.h"

#include <juce_core/juce_core.h>

#include <thread>
#include <utility>
#include <vector>

namespace glimmerkey::test
{
/** Runs each job and its completion at once, as the inline registry does, until told to hold
    them: then they wait until the test runs the jobs (on a thread of their own) and delivers the
    completions (on the test's thread, which stands for the message thread). */
struct HeldJobs : platform::JobRegistry
{
    struct Held
    {
        juce::String name;
        Job job;
        Completion completion;
        juce::var result;
        bool ran = false;
    };
    bool holding = false;
    std::vector<Held> held;

    void start (const juce::String& name, Job job, Completion completion) override
    {
        if (! holding)
            platform::JobRegistry::start (name, std::move (job), std::move (completion));
        else
            held.push_back ({ name, std::move (job), std::move (completion), {}, false });
    }

    /** Runs every job not yet run, each on a new thread, waiting for it; the job goes on that
        thread once it has run, as a pool's does, and only its completion comes back. */
    void runJobs()
    {
        for (auto& h : held)
            if (! h.ran)
            {
                std::thread worker ([&h] {
                    h.result = h.job();
                    h.job = nullptr;
                });
                worker.join();
                h.ran = true;
            }
    }

    /** Hands the results of the jobs that ran to their completions, in the order the jobs began. */
    void deliver()
    {
        auto ready = std::move (held);
        held.clear();
        for (auto& h : ready)
        {
            if (h.ran)
            {
                if (h.completion)
                    h.completion (h.result);
            }
            else
                held.push_back (std::move (h));
        }
    }

    void runAndDeliver()
    {
        runJobs();
        deliver();
    }
};

} // namespace glimmerkey::test
