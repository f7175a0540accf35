#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce
{
class AudioPlayHead;
}

namespace glimmerkey::hosting
{
/** What an offline render (audio export, scan layers) does with the effect chain: readies it for
    the render's rate and block, then runs every block it renders through it on its own thread.
    The render holds the chain for its whole length, so the window is handed this and not the
    chain with its slots, loading and learn. */
class OfflineEffects
{
public:
    virtual ~OfflineEffects() = default;

    /** Message thread, under the processor's render lock. */
    virtual void prepare (double sampleRate, int blockSize) = 0;
    /** Runs the chain over the buffer in place; effects with MIDI input on receive the events of
        `midi` (none when null). */
    virtual void processBlock (juce::AudioBuffer<float>& audio, juce::AudioPlayHead* playHead, juce::MidiBuffer* midi) noexcept = 0;
};
} // namespace glimmerkey::hosting
