#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::instruments
{
/** Renders MIDI through a built-in instrument away from the audio thread (audio export, scan
    layers, tests): the MIDI is cut into blocks of `blockSize` samples, each block rendered with its
    own events, and the stereo result returned. The instrument must be prepared for `sampleRate`
    with a block size of at least `blockSize`; any type with renderBlock (buffer, MIDI) serves. */
template <typename Instrument>
juce::AudioBuffer<float> renderOffline (Instrument& instrument, const juce::MidiBuffer& midi, int numSamples, int blockSize = 512)
{
    juce::AudioBuffer<float> out (2, juce::jmax (0, numSamples));
    out.clear();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer blockMidi;
    // One walk over the MIDI for the whole render: looking each block's events up from the start
    // would cost blocks x events, far too much for a long sketch with dense curves.
    auto next = midi.findNextSamplePosition (0);
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, numSamples - start);
        block.setSize (2, n, false, false, true);
        blockMidi.clear();
        for (; next != midi.cend() && (*next).samplePosition < start + n; ++next)
            blockMidi.addEvent ((*next).data, (*next).numBytes, (*next).samplePosition - start);
        instrument.renderBlock (block, blockMidi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    return out;
}
} // namespace glimmerkey::instruments
