#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::processor
{

/** The host's transport as the plug-ins hosted inside this one see it: the host's own position,
    with a time in samples always in it. Hosts may leave that time out, but the framework's VST3
    hosting needs it in every position it passes on (it asserts and sends 0 without one); 0 is
    what the plug-in got then, and what the program's own play head reports. Audio thread. */
class HostedPluginPlayHead : public juce::AudioPlayHead
{
public:
    /** The host's play head to pass on (null: none, no position). */
    void follow (juce::AudioPlayHead* hostPlayHead) noexcept { source = hostPlayHead; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (source == nullptr)
            return {};
        auto position = source->getPosition();
        if (position.hasValue() && ! position->getTimeInSamples().hasValue())
            position->setTimeInSamples (0);
        return position;
    }

private:
    juce::AudioPlayHead* source = nullptr;
};

} // namespace glimmerkey::processor
