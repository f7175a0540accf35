/*
 * Turns a CLAP transport event into JUCE position info, which processors then read through
 * getPosition. Each update replaces the whole position, so nothing from an earlier block lingers.
 */
#include "clap/ClapPlayHead.h"

namespace
{
double fromFixed (int64_t value) noexcept
{
    // The cast comes before the division so that the fraction survives: one and a half times the
    // factor gives 1.5.
    return (double) value / clapabi::fixedPointFactor;
}
} // namespace

juce::AudioPlayHead::PositionInfo ClapPlayHead::toPositionInfo (const clapabi::TransportEvent& transport) noexcept
{
    PositionInfo info;
    const auto flags = transport.flags;

    // A field whose flag is missing or whose value is unusable stays unset, which a reader can
    // tell apart from a real zero.
    if ((flags & clapabi::transportHasTempo) != 0 && transport.tempo > 0.0)
        info.setBpm (transport.tempo);

    if ((flags & clapabi::transportHasTimeSignature) != 0 && transport.timeSigNumerator > 0 && transport.timeSigDenominator > 0)
        info.setTimeSignature (TimeSignature { transport.timeSigNumerator, transport.timeSigDenominator });

    if ((flags & clapabi::transportHasBeatsTimeline) != 0)
    {
        info.setPpqPosition (fromFixed (transport.songPosBeats));
        info.setPpqPositionOfLastBarStart (fromFixed (transport.barStart));
        info.setBarCount (transport.barNumber);
        // Loop points are given in beats, so they are filled in only along with the beats
        // timeline.
        if ((flags & clapabi::transportIsLoopActive) != 0)
            info.setLoopPoints (LoopPoints { fromFixed (transport.loopStartBeats), fromFixed (transport.loopEndBeats) });
    }

    if ((flags & clapabi::transportHasSecondsTimeline) != 0)
        info.setTimeInSeconds (fromFixed (transport.songPosSeconds));

    info.setIsPlaying ((flags & clapabi::transportIsPlaying) != 0);
    info.setIsRecording ((flags & clapabi::transportIsRecording) != 0);
    info.setIsLooping ((flags & clapabi::transportIsLoopActive) != 0);
    return info;
}

void ClapPlayHead::update (const clapabi::TransportEvent* transport, double sampleRate) noexcept
{
    position = transport != nullptr ? toPositionInfo (*transport) : PositionInfo {};
    // The event carries no sample position, so it is derived here: 1.5 seconds at 48000 Hz gives
    // sample 72000.
    if (const auto seconds = position.getTimeInSeconds(); seconds.hasValue() && sampleRate > 0.0)
        position.setTimeInSamples ((int64_t) std::llround (*seconds * sampleRate));
}
