#include "platform/ThreadPoolJobRegistry.h"

#include "platform/PostFromAnyThread.h"

namespace glimmerkey::platform
{
ThreadPoolJobRegistry::ThreadPoolJobRegistry (int numThreads) : pool (juce::jmax (1, numThreads))
{
}

ThreadPoolJobRegistry::~ThreadPoolJobRegistry()
{
    alive.reset();
    pool.removeAllJobs (true, 10000);
}

void ThreadPoolJobRegistry::start (const juce::String& name, Job job, Completion completion)
{
    juce::ignoreUnused (name); // the pool's own jobs carry no name
    std::weak_ptr<int> registryAlive = alive;
    pool.addJob ([job = std::move (job), completion = std::move (completion), registryAlive] {
        auto result = job ? job() : juce::var();
        if (! completion || registryAlive.expired())
            return;
        // Out of memory here, a plain post would end the app from the pool's thread.
        postFromAnyThread ([completion, result, registryAlive] {
            if (! registryAlive.expired())
                completion (result);
        });
    });
}
} // namespace glimmerkey::platform
