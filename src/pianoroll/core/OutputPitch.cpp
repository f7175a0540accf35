/*
 * Turns a note's pitch into values a MIDI output can carry: a 14-bit bend centred on 8192, or an
 * integer key with the fraction left over as detune.
 */
#include "pianoroll/core/OutputPitch.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace glimmerkey::pianoroll
{
double bendUnitsPerSemitone (int bendRange) noexcept
{
    return 8192.0 / juce::jlimit (1, 96, bendRange);
}

int pitchBendValueAt (const model::NoteData& note, double position, int bendRange) noexcept
{
    const double v = note.pitchAtNormalized (position) + note.microPitch;
    if (! std::isfinite (v))
        return 8192;
    // With a range of 2 a semitone is 4096 units: +1 gives 12288, while +2 reaches 16384 and is
    // held to 16383.
    const double value = std::round (bendUnitsPerSemitone (bendRange) * v) + 8192.0;
    return (int) juce::jlimit (0.0, 16383.0, value);
}

SplitPitch splitPitchForOutput (const model::NoteData& note, int steps, int n) noexcept
{
    const double b = note.noteNumber + note.microPitch;
    double p;
    if (n < 2 || n == 12)
        p = std::round (b + steps);
    else
    {
        // (b + s x 12/N - 60) / (12/N) steps, counted as (b - 60) x N / 12 + s.
        const double gridSteps = std::round ((b - 60.0) * n / 12.0 + steps);
        p = juce::jlimit (0.0, 127.0, gridSteps * 12.0 / n + 60.0);
    }
    if (! std::isfinite (p))
        p = 60.0;
    p = juce::jlimit (-1000.0, 1000.0, p);
    // A half rounds away from zero: one step of N = 24 above 60 is 60.5, giving key 61 and detune
    // -0.5.
    const int key = (int) std::round (p);
    return { key, p - key };
}
} // namespace glimmerkey::pianoroll
