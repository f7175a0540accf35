#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
/** On the 12-tone grid under a just snap tuning: the interval (the tuning's degree name, such as
    "5/4") that an absolute pitch forms with the harmony's root. The root is C for a tuning without
    one, the chosen key when the root follows it, else the first root that names the pitch among:
    the lowest other note sounding at the point's beat, the lowest other note sounding at the
    note's start, the note's own key and the pitch's own key. Empty when tuning snap is off, on an
    EDO grid, for a tuning that names no intervals, or when no root names the pitch. */
juce::String pitchPointIntervalName (const RollPaintContext& context, const model::NoteData& note, int pointIndex,
                                     double pitch);

/** The same on an EDO grid that pitches snap to: candidates are grid degrees of the tuning's root
    (at the point's beat and at the note's start), of the note's own pitch and of the pitch itself;
    only the root at the note's start when the root is fixed or follows the chosen key. */
juce::String edoPitchPointIntervalName (const RollPaintContext& context, const model::NoteData& note, int pointIndex,
                                        double pitch);
} // namespace glimmerkey::pianoroll
