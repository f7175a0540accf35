// The test host's play head.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace glimmerkey::testhost
{
/** A DAW's transport as the plug-in sees it: tempo, time signature, play and stop, and a
    position in beats that moves on while it plays. The message thread changes the settings and
    asks for a jump; the audio thread takes them at the start of each block, answers the
    plug-in's questions about that block and moves the position on at its end. */
class HostTransport final : public juce::AudioPlayHead
{
public:
    HostTransport (double bpm, int numerator, int denominator, bool playing);

    // Any thread; they take effect from the next block on.
    void setTempo (double bpm) noexcept { tempo.store (bpm); }
    void setTimeSignature (int numerator, int denominator) noexcept { signature.store (pack (numerator, denominator)); }
    void setPlaying (bool shouldPlay) noexcept { playing.store (shouldPlay); }
    /** The position jumps to `beat` (0 or later). */
    void locate (double beat) noexcept { pendingLocate.store (juce::jmax (0.0, beat)); }

    /** What the transport is at now, for a person or a test to read (any thread). */
    struct Reading
    {
        double bpm = 120.0;
        int numerator = 4, denominator = 4;
        bool playing = false;
        double beat = 0.0;
    };
    Reading reading() const noexcept;

    // The audio thread.
    /** Takes the settings and a waiting jump for the block about to run. */
    void beginBlock (double sampleRate) noexcept;
    /** Moves the position on by the block's length when playing. */
    void endBlock (int numSamples) noexcept;
    /** The beat at a sample of the current block. */
    double beatAt (int sampleInBlock) const noexcept;
    juce::Optional<PositionInfo> getPosition() const override;

private:
    static int pack (int numerator, int denominator) noexcept { return numerator << 8 | denominator; }

    std::atomic<double> tempo;
    std::atomic<int> signature;
    std::atomic<bool> playing;
    std::atomic<double> pendingLocate { -1.0 }; // below 0: none waiting
    std::atomic<double> publishedBeat { 0.0 };

    // The current block's, written and read on the audio thread only.
    double rate = 48000.0, blockTempo = 120.0, beat = 0.0;
    int blockSignature = pack (4, 4);
    bool blockPlaying = false;
    std::int64_t samples = 0;
};
} // namespace glimmerkey::testhost
