#pragma once

#include <juce_core/juce_core.h>

#include "processor/state/StateParts.h"

#include <memory>

namespace glimmerkey::processor::state
{
/** Builds the saved-state document of a processor, from its parts: the root "Glimmerkey" with its attributes
    and children in the saved order. Safe on any thread: members the message thread edits are
    copied under their locks. Besides reading, it gives the sketch an id when it has none and
    refreshes the notes fingerprint cache. */
class StateWriter
{
public:
    static std::unique_ptr<juce::XmlElement> write (const StateParts& processor);

    /** The same document as the host's state block, byte for byte what
        AudioProcessor::copyXmlToBinary makes of write(): the notes are written straight to
        text instead of through an element tree, which for thousands of notes with curves
        costs far more than the text itself. */
    static void writeBinary (const StateParts& processor, juce::MemoryBlock& destData);

private:
    struct Document;
    static Document build (const StateParts& processor, bool notesAsElements);
};
} // namespace glimmerkey::processor::state
