#pragma once

#include "editor/deferred/MemoryRefusal.h"
#include "platform/PostFromAnyThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>
#include <utility>

namespace glimmerkey::editor
{
/** Posts `job (C&)` to the message thread. It holds a weak reference to `target` and does nothing
    when the component is gone by the time it runs; the values it captures are copied now. A job
    that runs out of memory is refused by the window that holds `target` (outOfMemory::refusing). */
template <typename C, typename Job>
void postWhileAlive (C& target, Job&& job)
{
    juce::Component::SafePointer<C> safe (&target);
    juce::MessageManager::callAsync ([safe, job = std::forward<Job> (job)]() mutable {
        if (auto* alive = safe.getComponent())
            outOfMemory::refusing (*alive, [&] { job (*alive); });
    });
}

/** The same from another thread (a loader's or a render's), through a weak reference made on the
    message thread beforehand: one made there would race the component's deletion. Running out of
    memory while posting does not end the thread (platform::postFromAnyThread). */
template <typename C, typename Job>
void postWhileAliveFromAnyThread (juce::Component::SafePointer<C> safe, Job&& job)
{
    platform::postFromAnyThread ([safe, job = std::forward<Job> (job)]() mutable {
        if (auto* alive = safe.getComponent())
            outOfMemory::refusing (*alive, [&] { job (*alive); });
    });
}

namespace detail
{
/** A job waiting on a timer that goes with its component: JUCE's callAfterDelay frees its timer
    only when it fires, so a window closed (or a host quitting) before then left it behind. */
template <typename C, typename Job>
class DelayedJob final : private juce::Timer, private juce::ComponentListener
{
public:
    DelayedJob (int delayMs, C& target, Job&& job) : component (&target), work (std::forward<Job> (job))
    {
        target.addComponentListener (this);
        startTimer (juce::jmax (1, delayMs));
    }

private:
    ~DelayedJob() override
    {
        stopTimer();
        if (component != nullptr)
            component->removeComponentListener (this);
    }

    void timerCallback() override
    {
        stopTimer();
        auto* target = component;
        target->removeComponentListener (this);
        component = nullptr;
        auto job = std::move (work);
        delete this;
        outOfMemory::refusing (*target, [&] { job (*target); });
    }

    void componentBeingDeleted (juce::Component&) override
    {
        component->removeComponentListener (this);
        component = nullptr;
        delete this;
    }

    C* component;
    std::decay_t<Job> work;
};
} // namespace detail

/** The same after `delayMs` milliseconds; the job goes with the component if it is deleted first. */
template <typename C, typename Job>
void postWhileAliveAfter (int delayMs, C& target, Job&& job)
{
    new detail::DelayedJob<C, Job> (delayMs, target, std::forward<Job> (job));
}
} // namespace glimmerkey::editor
