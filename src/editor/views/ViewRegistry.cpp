/*
 * Guards one process-wide list of view specs with a mutex; reading returns a copy, so callers can
 * walk it with no lock held.
 */
#include "editor/views/ViewRegistry.h"

namespace glimmerkey::editor
{
ViewRegistry& ViewRegistry::instance()
{
    static ViewRegistry registry;
    return registry;
}

void ViewRegistry::add (ViewSpec spec)
{
    const std::lock_guard<std::mutex> guard (lock);
    for (auto& existing : list)
        if (existing.id == spec.id)
        {
            // Replaced in place, so the view keeps its position in the order.
            existing = std::move (spec);
            return;
        }
    list.push_back (std::move (spec));
}

void ViewRegistry::remove (const juce::String& id)
{
    const std::lock_guard<std::mutex> guard (lock);
    // An id that was never added erases nothing.
    list.erase (std::remove_if (list.begin(), list.end(), [&id] (const ViewSpec& s) { return s.id == id; }), list.end());
}

std::vector<ViewSpec> ViewRegistry::specs() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return list;
}
} // namespace glimmerkey::editor
