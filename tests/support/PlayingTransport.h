#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::test
{
/** A host's transport that plays at 120 BPM in 4/4 from wherever the test puts `ppq`: hand it to
    a processor with setPlayHead and step `ppq` between blocks. */
struct PlayingTransport : juce::AudioPlayHead
{
    double ppq = 0.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setIsPlaying (true);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }
};
} // namespace glimmerkey::test
