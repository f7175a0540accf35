#pragma once

#include "theory/KeySpelling.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** A MIDI pitch's name in a key spelling with its octave; the octave is that of the letter, so a
    B# or Cb stays in its letter's octave. With base 0, MIDI 60 reads C5 (the roll's labels); with
    base -1, C4 (the chord readout and the gamepad label). */
juce::String spellNoteName (const theory::KeySpelling& spelling, int pitch, int octaveBase);

/** A pitch as a label: "440 Hz" (one decimal below 100 Hz) with frequency labels on, else the
    spelled name with the cents it lies off the nearest key ("C5 +25c", "C5 -20c"), the cents left
    out below half a cent. */
juce::String formatPitch (double pitch, const theory::KeySpelling& spelling, bool frequencyLabels, double referenceHz);

/** The name of an N-EDO step by the EDO's own fifth: arrows, letter, sharps or flats and the
    octave (C at MIDI 60 in octave 5); empty for N below 1. 12 (or below 2) gives ordinary names. */
juce::String edoStepName (double pitch, int divisions);
} // namespace glimmerkey::pianoroll
