#include "editor/deferred/MemoryRefusal.h"

namespace glimmerkey::editor::outOfMemory
{
MemoryRefusal* refusalFor (juce::Component& component) noexcept
{
    // Looked up only once memory has run out: nothing is kept on the way there.
    if (auto* own = dynamic_cast<MemoryRefusal*> (&component))
        return own;
    return component.findParentComponentOfClass<MemoryRefusal>();
}
} // namespace glimmerkey::editor::outOfMemory
