#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace glimmerkey::processor::state
{
/** What keeps the bytes of a sketch file (a saved-state block) from opening, in words for the
    user ("The file is empty."); empty when they hold a state the processor reads. Checked before
    anything of the open sketch changes, so a damaged file is refused with its reason and the
    sketch that was open stays. */
juce::String sketchFileProblem (const void* data, std::size_t size);
} // namespace glimmerkey::processor::state
