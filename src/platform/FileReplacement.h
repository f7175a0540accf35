#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** Puts a finished file in place: copies `source` to a temporary sibling of `target` (named after
    the target, ".tmp-" and 32 hex digits) and renames that over the target in one step, so a
    reader never sees half a target. Creates the target's folder when missing. Returns false, with
    no temporary file left behind, when the source is missing, the folder cannot be made, the
    target is read-only or a step fails (`problem`, when given, then says why in words for the
    user). The copy checks every write and the flush of its last bytes: the previous target stays
    until the new one is whole. */
bool writeFileViaTemp (const juce::File& source, const juce::File& target, juce::String* problem = nullptr);

/** Puts `finished`, a whole file beside `target` on the same disk, in the target's place in one
    rename (the target, when there was one, stays as it was if that fails). A read-only target is
    refused, as writeFileViaTemp refuses it. */
bool moveOver (const juce::File& finished, const juce::File& target);

/** The temporary sibling's name for a target and a random 32-digit hex text. */
juce::String temporarySiblingName (const juce::File& target, const juce::String& hex32);
} // namespace glimmerkey::platform
