/*
 * Keeps the settings twice: atomics that any thread may store, and plain copies that beginBlock
 * takes for one block. beatAt and getPosition use the copies, so a change made during a block
 * cannot alter its answers. endBlock moves the position on and publishes the beat for reading().
 */
#include "HostTransport.h"

#include <cmath>

namespace glimmerkey::testhost
{
HostTransport::HostTransport (double bpm, int numerator, int denominator, bool shouldPlay)
    : tempo (bpm), signature (pack (numerator, denominator)), playing (shouldPlay)
{
}

HostTransport::Reading HostTransport::reading() const noexcept
{
    // Both halves share one atomic, so a reader cannot see a mixed signature: 6/8 is stored as 6 *
    // 256 + 8 = 1544.
    const int s = signature.load();
    return { tempo.load(), s >> 8, s & 0xff, playing.load(), publishedBeat.load() };
}

void HostTransport::beginBlock (double sampleRate) noexcept
{
    rate = sampleRate;
    blockTempo = tempo.load();
    blockSignature = signature.load();
    blockPlaying = playing.load();
    // The exchange takes the jump and clears it in one step, so it is used once.
    if (const double jump = pendingLocate.exchange (-1.0); jump >= 0.0)
    {
        beat = jump;
        // Counts as if this tempo had held from beat 0: beat 8 at 120 bpm and 48000 Hz is sample
        // 192000.
        samples = (std::int64_t) std::llround (jump * 60.0 / blockTempo * rate);
        publishedBeat.store (beat);
    }
}

void HostTransport::endBlock (int numSamples) noexcept
{
    if (! blockPlaying)
        return;
    beat = beatAt (numSamples);
    samples += numSamples;
    publishedBeat.store (beat);
}

double HostTransport::beatAt (int sampleInBlock) const noexcept
{
    return blockPlaying ? beat + (double) sampleInBlock / rate * blockTempo / 60.0 : beat;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostTransport::getPosition() const
{
    const int numerator = blockSignature >> 8, denominator = blockSignature & 0xff;
    // Beats are quarter notes: a 6/8 bar has 3, so beat 7 lies in bar 2, which starts at 6.
    const double beatsPerBar = numerator * 4.0 / denominator;
    const double bars = std::floor (beat / beatsPerBar);
    PositionInfo info;
    info.setBpm (blockTempo);
    info.setTimeSignature (TimeSignature { numerator, denominator });
    info.setIsPlaying (blockPlaying);
    info.setIsRecording (false);
    info.setIsLooping (false);
    info.setPpqPosition (beat);
    info.setPpqPositionOfLastBarStart (bars * beatsPerBar);
    info.setBarCount ((std::int64_t) bars);
    info.setTimeInSamples (samples);
    info.setTimeInSeconds ((double) samples / rate);
    return info;
}
} // namespace glimmerkey::testhost
