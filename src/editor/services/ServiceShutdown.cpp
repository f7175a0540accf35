#include "editor/services/ServiceShutdown.h"

#include "editor/services/ServiceJobs.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace glimmerkey::editor
{
namespace
{
struct ServiceWatch
{
    std::mutex lock;
    std::vector<ServiceJobs*> jobs;
    juce::DeletedAtShutdown* hook = nullptr;
};

ServiceWatch& serviceWatchList()
{
    // Never destroyed: the owners unwatch themselves at static destruction, in any order.
    static auto* w = new ServiceWatch();
    return *w;
}

/** Deleted by JUCE's shutdown: stops every watched owner's threads. */
struct ServiceShutdownHook : juce::DeletedAtShutdown
{
    ~ServiceShutdownHook() override
    {
        std::vector<ServiceJobs*> stopping;
        {
            auto& w = serviceWatchList();
            const std::lock_guard<std::mutex> guard (w.lock);
            stopping = w.jobs;
            if (w.hook == this)
                w.hook = nullptr;
        }
        for (auto* jobs : stopping)
            jobs->stop (true);
    }
};
} // namespace

void ServiceShutdown::watch (ServiceJobs& jobs)
{
    auto& w = serviceWatchList();
    const std::lock_guard<std::mutex> guard (w.lock);
    w.jobs.push_back (&jobs);
}

void ServiceShutdown::unwatch (ServiceJobs& jobs)
{
    auto& w = serviceWatchList();
    const std::lock_guard<std::mutex> guard (w.lock);
    w.jobs.erase (std::remove (w.jobs.begin(), w.jobs.end(), &jobs), w.jobs.end());
}

void ServiceShutdown::arm()
{
    auto& w = serviceWatchList();
    const std::lock_guard<std::mutex> guard (w.lock);
    if (w.hook == nullptr)
        w.hook = new ServiceShutdownHook();
}
} // namespace glimmerkey::editor
