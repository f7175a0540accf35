#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** Puts a finished file in place: copies `source` to a temporary sibling of `target` (named after
    the target, ".tmp-" and 32 hex digits) and renames that over the target in one step, so a
    reader never sees half a target. Creates the target's folder when missing. Returns false, with
    no temporary file left behind, when the source is missing, the folder cannot be made, the
    target is read-only or a step fails. */
bool writeFileViaTemp (const juce::File& source, const juce::File& target);

/** The temporary sibling's name for a target and a random 32-digit hex text. */
juce::String temporarySiblingName (const juce::File& target, const juce::String& hex32);
} // namespace glimmerkey::platform
