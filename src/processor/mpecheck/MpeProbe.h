#pragma once

#include "processor/mpecheck/MpeCheckResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>
#include <vector>

namespace glimmerkey::processor
{
/** Plays a test note into a hidden, prepared copy of a hosted synth and measures what comes out:
    whether a bend on another channel leaves the note alone (MPE on), how far a bend on the note's
    own channel moves it (the synth's bend range), and whether channel pressure and CC74 change the
    sound. Runs on the check's own thread, the only one that calls the copy's processing; every
    call into the copy runs inside a fault guard, and the cancel flag is read before every block. */
class MpeProbe
{
public:
    MpeProbe (juce::AudioProcessor& copy, double sampleRate, int sentRange, const std::atomic<bool>& cancelled);

    /** Runs the whole probe. A cancelled probe or a copy that crashed comes back with an error. */
    MpeCheckResult run();

    /** True when the copy crashed: it must never be called or destroyed again. */
    bool copyFaulted() const noexcept { return faulted; }

    static constexpr int blockSize = 512;

    //==============================================================================
    /** The own-channel test bend for a sent range `c` (1..96): min (c, 12) semitones as a 14-bit
        pitch-bend value. */
    static int testBendValue (int sentRange) noexcept;

    /** The synth's bend range estimated from the shift `d` that a bend of `u` semitones (out of a
        sent range `c`) produced, snapped to the usual synth ranges when close; 0 when below 1. */
    static int estimateRange (double shift, double testBend, int sentRange) noexcept;

    /** Whether two measurements (level and timbre) before and after a controller differ enough
        to say that the controller changes the sound. */
    static bool soundChanged (double levelA, double timbreA, double levelB, double timbreB) noexcept;

    /** The value at position n / 2 of the values in ascending order (the upper middle one). */
    static double upperMedian (std::vector<double> values);

private:
    struct Measure
    {
        double level = 0.0;
        std::optional<double> pitch;
        double timbre = 0.0;
    };

    void queue (const juce::MidiMessage& message);
    void sendRpn (int channel, int number, int value);
    /** Renders t ms; false when the probe must stop (cancelled or crashed). */
    bool render (double ms, std::vector<float>* collect = nullptr);
    std::optional<Measure> measure (double ms);
    Measure analyse (const std::vector<float>& mono) const;
    bool stopped() const noexcept { return faulted || cancel.load(); }

    juce::AudioProcessor& copy;
    const double rate;
    const int sent;
    const std::atomic<bool>& cancel;
    bool faulted = false;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer pending, block;
};
} // namespace glimmerkey::processor
