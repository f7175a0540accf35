#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace glimmerkey::theory
{
/** Pitch classes heard up to a beat: one count per note, or per pitch point already passed. */
std::array<int, 12> pitchClassHistogramUntil (const std::vector<model::NoteData>& notes, double beat);

/** "Chord: X  |  Key: C maj 100%  A min 100%" for what sounds at a beat and the keys the notes
    so far suggest (keys under 20 percent are left out); empty when there is nothing to say. */
juce::String playheadReadout (const std::vector<model::NoteData>& notes, double beat);
/** The same over notes held elsewhere (the window's shared note cells), none of them copied. */
juce::String playheadReadoutShared (const std::vector<const model::NoteData*>& notes, double beat);
} // namespace glimmerkey::theory
