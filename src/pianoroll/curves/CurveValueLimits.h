#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The limits and snapping a dragged curve value goes through, in this order: the pitch grid
    (unless bypassed), the MIDI range of the note, the bend range, then the highlighted scale. */
namespace curveValues
{
struct Limited
{
    double value = 0.0;
    bool heldByBendRange = false;
};

/** `value` semitones above `noteNumber` (base pitch `base`). */
Limited limit (const RollContext& context, int noteNumber, double base, double value, bool ctrl);

/** The message shown while the bend range holds a point ("Max bend reached: ..."). */
juce::String bendLimitHint (int range, const juce::String& noteName);
} // namespace curveValues
} // namespace glimmerkey::pianoroll
