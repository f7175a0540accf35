#pragma once

#include "model/CCAutomationLane.h"
#include "model/NoteData.h"
#include "spectral/ExpressionGradientPresets.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
/** A named built-in expression gradient. */
using ExpressionGradientPreset = spectral::ExpressionGradient;

/** The eight built-in gradients, in order "Cool → Hot" .. "Thermal". */
const std::vector<ExpressionGradientPreset>& expressionGradientPresets();
/** The preset at an index; the first for an index outside the list. */
const ExpressionGradientPreset& expressionGradientByIndex (int index);

/** What colouring a note reads besides the note: the roll's two note colours, the pitch range a
    pitch-driven gradient spans, and the CC lanes a lane-driven one follows. */
struct NoteColourInputs
{
    juce::Colour defaultColour { 0xff63c776 }; ///< the top colour of notes without their own
    juce::Colour secondColour { 0xff52ba63 };  ///< their bottom colour
    double pitchLow = 60.0, pitchHigh = 72.0;  ///< the range a pitch-driven gradient maps
    const std::vector<model::CCAutomationLane>* lanes = nullptr;
};

/** Widens [lo, hi] to the note's number and its number + each pitch-point value. */
inline void spanNotePitches (const model::NoteData& n, double& lo, double& hi) noexcept
{
    lo = juce::jmin (lo, (double) n.noteNumber);
    hi = juce::jmax (hi, (double) n.noteNumber);
    for (const auto& p : n.pitchPoints)
    {
        lo = juce::jmin (lo, n.noteNumber + p.pitch);
        hi = juce::jmax (hi, n.noteNumber + p.pitch);
    }
}

/** The span [lo, hi] of sketchPitchRange, widened when its ends lie closer than half a semitone. */
inline juce::Range<double> pitchRangeOfSpan (double lo, double hi) noexcept
{
    if (hi - lo < 0.5)
        hi = lo + 12.0;
    return { lo, hi };
}

/** The lowest and highest of every note number and note number + pitch-point value (hi = lo + 12
    when they lie closer than half a semitone); the pitch range of a pitch-driven gradient. */
template <typename Notes>
juce::Range<double> sketchPitchRange (const Notes& notes)
{
    double lo = 127.0, hi = 0.0;
    for (const auto& n : notes)
        spanNotePitches (n, lo, hi);
    return pitchRangeOfSpan (lo, hi);
}

/** The colour of the note's gradient (its own stops, else its preset) at v (held to 0..1). */
juce::Colour expressionGradientColourAt (const model::NoteData& note, double v);
/** The value 0..1 that picks the gradient colour at an absolute beat, by the note's source. */
double expressionDriverValue (const model::NoteData& note, double beat, const NoteColourInputs& inputs);
/** The gradient a note with an expression source is filled with over `area`. */
juce::ColourGradient noteExpressionGradient (const model::NoteData& note, juce::Rectangle<float> area,
                                             const NoteColourInputs& inputs);
/** The note's colour at t (0..1): its gradient's when it has a source, else halfway between its
    own two colours, else halfway between the roll's two note colours. */
juce::Colour noteColourAt (const model::NoteData& note, double t, const NoteColourInputs& inputs);
} // namespace glimmerkey::pianoroll
