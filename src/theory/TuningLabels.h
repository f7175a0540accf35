#pragma once

#include "theory/TuningDefinition.h"

namespace glimmerkey::theory
{
/** The just ratio ("5/4") within 3 cents of an interval reduced into one octave; empty when
    none is. The octave 2/1 is not a label. */
juce::String justRatioLabel (double cents);

/** Like justRatioLabel, but only for an interval that is the ratio itself (within 0.01 cents);
    a value just below the octave counts as 1/1. */
juce::String exactJustRatioLabel (double cents);

/** The label of the tuning degree a pitch (fractional key) lies on, within tolerance cents. */
juce::String pitchRatioLabel (const TuningDefinition& tuning, double pitch, int root, double referenceHz,
                              double tolerance);

/** The label of the degree a pitch lies on when the tuning is laid over an EDO grid. */
juce::String degreeLabelOnGrid (const TuningDefinition& tuning, const EdoGrid& grid, double pitch, int rootStep,
                                double referenceHz, double tolerance);

/** "+13.69¢", "-5.00¢", "0.00¢". */
juce::String signedCentsText (double cents);

/** The tune dialog's preview line for one key (the note's own number when key < 0). */
juce::String tuningChangeText (int noteNumber, const TuningDefinition& tuning, int root, double referenceHz,
                               int key = -1);

/** "<n>-EDO grid: load a <n>-note scale to tune its rows". */
juce::String edoGridHint (int n);
} // namespace glimmerkey::theory
