#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class GlimmerkeyAudioProcessor;

namespace glimmerkey::processor::state
{
/** Builds the saved-state document of a processor: the root "Glimmerkey" with its attributes
    and children in the saved order. Safe on any thread: members the message thread edits are
    copied under their locks. Besides reading, it gives the sketch an id when it has none and
    refreshes the notes fingerprint cache. */
class StateWriter
{
public:
    static std::unique_ptr<juce::XmlElement> write (GlimmerkeyAudioProcessor& processor);
};
} // namespace glimmerkey::processor::state
