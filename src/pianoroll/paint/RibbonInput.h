#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>


namespace glimmerkey::pianoroll
{
class RollGeometry;

/** Where a bent note's curve is drawn and how thick: what both ribbon builders take. */
struct RibbonInput
{
    const model::NoteData* note = nullptr;
    float centreY = 0.0f;  ///< centre of the note's row
    float rowHeight = 0.0f;
    float xs = 0.0f;       ///< x where the curve starts
    float span = 0.0f;     ///< S: the curve's width in pixels
    double t0 = 0.0;       ///< the curve's first position (0..1 of the note)
    double f = 1.0;        ///< the fraction of the note the curve covers
    int segments = 4;      ///< c: segments of the centre line
    int pointCount = 0;    ///< P: pitch points plus every LFO's generated points
    double lfoSpacing = 4.0e9; ///< Dw: pixels per LFO cycle (or 4 x S / P)
    float thickness = 1.5f;    ///< th: the constant thickness
    /** With a width curve: the thickness runs from thinWidth (value 0) to fullWidth (value 1). */
    bool widthCurve = false;
    int widthSource = 0;
    float fullWidth = 0.0f, thinWidth = 0.0f;
    const RollGeometry* geometry = nullptr;
    double basePitch = 60.0;

    /** The vertical pixel offset of a pitch-curve value (semitones) at the note's base pitch. */
    float offset (double semitones) const noexcept;

    /** The pen radius at position u of the note. */
    float radiusAt (double u) const noexcept;
    /** The y of the note's pitch at position u (0..1 of the note). */
    float yAt (double u) const noexcept;
};

/** The value 0..1 of a note's width source (1 pressure, 2 slide, 3 pan) at an absolute beat. */
double widthSourceValue (const model::NoteData& note, int source, double beat) noexcept;
/** Whether a note's width follows a curve: the source is set and its curve is hand-edited with
    two or more points, or an expression LFO of that kind has points. */
bool hasWidthCurve (const model::NoteData& note, int source) noexcept;
} // namespace glimmerkey::pianoroll
