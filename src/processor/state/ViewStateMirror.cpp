/*
 * Copies the window values out and swaps restored ones in under one lock, raising the generation
 * even for equal values.
 */
#include "processor/state/ViewStateMirror.h"

namespace glimmerkey::processor::state
{
ViewStateValues ViewStateMirror::values() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return current;
}

void ViewStateMirror::replace (ViewStateValues restored)
{
    const std::lock_guard<std::mutex> guard (lock);
    current = std::move (restored);
    ++changes;
}
} // namespace glimmerkey::processor::state
