#pragma once

#include "pianoroll/core/RollScaleState.h"
#include "processor/state/SketchLists.h"
#include "theory/KeySpelling.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** The label of a pitch row: the row's custom name when it has one; else, with degree labels on,
    the scale degree, a middle dot and the spelled note name; else the spelled note name with its
    octave (MIDI 60 reads C5). */
juce::String rowNameForPitch (int pitch, const RollScaleState& scale,
                              const processor::state::CustomNoteSettings& rows, const theory::KeySpelling& spelling);

/** The scale degree a pitch takes in the highlighted scale: its number counted upward from the
    root (the first member when the root is not in the scale); one outside the scale is the flat of
    the member one or two semitones above, else the sharp of the one below, else its position + 1. */
juce::String scaleDegreeLabel (int pitch, int root, std::uint16_t scaleMask);
} // namespace glimmerkey::pianoroll
