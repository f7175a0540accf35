#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::processor
{

/** The transport that hosted instruments and effects see: tempo, position in quarter notes and
    playing. It reports no time signature, loop, frame rate, bar count or host time. Written by the
    thread that runs the block before it calls hosted plug-ins. */
class GlimmerkeyPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        info.setPpqPosition (position);
        info.setTimeInSamples (0);
        info.setTimeInSeconds (0.0);
        info.setIsPlaying (playing);
        return info;
    }

    double tempo = 120.0;
    double position = 0.0;
    bool playing = false;
    double sampleRate = 44100.0;
};

} // namespace glimmerkey::processor
