#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace glimmerkey::editor
{
/** Posts `job (C&)` to the message thread. It holds a weak reference to `target` and does nothing
    when the component is gone by the time it runs; the values it captures are copied now. */
template <typename C, typename Job>
void postWhileAlive (C& target, Job&& job)
{
    juce::Component::SafePointer<C> safe (&target);
    juce::MessageManager::callAsync ([safe, job = std::forward<Job> (job)]() mutable {
        if (auto* alive = safe.getComponent())
            job (*alive);
    });
}

/** The same after `delayMs` milliseconds. */
template <typename C, typename Job>
void postWhileAliveAfter (int delayMs, C& target, Job&& job)
{
    juce::Component::SafePointer<C> safe (&target);
    juce::Timer::callAfterDelay (delayMs, [safe, job = std::forward<Job> (job)]() mutable {
        if (auto* alive = safe.getComponent())
            job (*alive);
    });
}
} // namespace glimmerkey::editor
