#pragma once

#include "processor/GlimmerkeyAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace glimmerkey::testsupport
{
/** A processor's saved state and its document. */
struct SavedState
{
    juce::MemoryBlock block;
    std::unique_ptr<juce::XmlElement> xml;
};

inline SavedState saveState (GlimmerkeyAudioProcessor& processor)
{
    SavedState s;
    processor.getStateInformation (s.block);
    s.xml = juce::AudioProcessor::getXmlFromBinary (s.block.getData(), (int) s.block.getSize());
    return s;
}

inline void restoreState (GlimmerkeyAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline juce::MemoryBlock wrap (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

inline void restoreXml (GlimmerkeyAudioProcessor& processor, const juce::XmlElement& xml)
{
    restoreState (processor, wrap (xml));
}

/** Runs the messages posted to the message thread (deferred loads, restores from other threads). */
inline void runPostedMessages()
{
    for (int quietRounds = 0; quietRounds < 3;)
    {
        if (juce::dispatchNextMessageOnSystemQueue (true))
            quietRounds = 0;
        else
        {
            ++quietRounds;
            juce::Thread::sleep (5);
        }
    }
}

/** The saved document of a processor with one attribute changed (or removed, when `value` is null). */
inline std::unique_ptr<juce::XmlElement> savedXml (GlimmerkeyAudioProcessor& processor)
{
    return saveState (processor).xml;
}

inline juce::String xmlText (const juce::XmlElement& xml)
{
    return xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace glimmerkey::testsupport
