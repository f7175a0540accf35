/*
 * Keeps one mutex-guarded list of extra tick steps, which EditorTimer copies once, in its
 * constructor.
 */
#include "editor/timer/TickStepRegistry.h"

namespace glimmerkey::editor
{
TickStepRegistry& TickStepRegistry::instance()
{
    static TickStepRegistry registry;
    return registry;
}

void TickStepRegistry::add (TickStep step)
{
    const std::lock_guard<std::mutex> guard (lock);
    for (auto& existing : list)
        if (existing.name == step.name)
        {
            // Replaced in place, so the step keeps its list position among steps of equal order.
            existing = std::move (step);
            return;
        }
    list.push_back (std::move (step));
}

void TickStepRegistry::remove (const juce::String& name)
{
    const std::lock_guard<std::mutex> guard (lock);
    list.erase (std::remove_if (list.begin(), list.end(), [&name] (const TickStep& s) { return s.name == name; }), list.end());
}

// Returns a copy, so the caller can move steps out of it without emptying the registry.
std::vector<TickStep> TickStepRegistry::steps() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return list;
}
} // namespace glimmerkey::editor
