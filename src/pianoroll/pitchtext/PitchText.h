#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** Pitches as the user reads and types them: note names with an octave (MIDI 60 is C5) and a
    cents offset, and the step names of an equal division of the octave. Pure functions: a
    division below 2 or of 12 is the ordinary 12-step grid. */
namespace pitchText
{
/** "G#5", "C4 +40", "Eb3 -20" as a fractional MIDI pitch; -1 when the text does not start with a
    note letter (or its cents are not a finite number). Without an octave digit the octave is 5;
    one digit is read; what follows the cents is ignored. The result may lie outside 0..127:
    callers check the range. */
double parsePitchText (const juce::String& text);

/** A step name of the division (arrows, letter, accidentals, octave) with optional cents
    ("^C#5 +10"); -1 on the 12-step grid or when no step between MIDI -1 and 128 has that name.
    The result is kept in 0..127.99. */
double parseEdoPitchText (const juce::String& text, int divisions);

/** The name with its octave and the cents off the nearest grid pitch: "C#5 +20¢", "D#4 -20¢",
    "C5" (below half a cent no cents are written); on a division the step's name and the cents
    without the sign. */
juce::String formatPitchName (double pitch, int divisions);

/** What a typed pitch field means: the division's names first, then note names; -1 when neither reads it. */
double parseTypedPitch (const juce::String& text, int divisions);
} // namespace pitchText
} // namespace glimmerkey::pianoroll
