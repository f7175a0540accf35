#pragma once

#include "processor/clap/ClapEventTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The host's transport as JUCE's play head. Updated and read on the audio thread only. */
class ClapPlayHead : public juce::AudioPlayHead
{
public:
    /** Takes the block's transport; null means the host has none (free running, stopped). */
    void update (const clapabi::TransportEvent* transport, double sampleRate) noexcept;

    juce::Optional<PositionInfo> getPosition() const override { return position; }

    /** The position info that a transport event gives. */
    static PositionInfo toPositionInfo (const clapabi::TransportEvent& transport) noexcept;

private:
    PositionInfo position;
};
