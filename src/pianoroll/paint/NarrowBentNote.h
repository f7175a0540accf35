#pragma once

#include "pianoroll/paint/NoteFill.h"

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** A bent note narrower than `maxWidth` pixels among more notes than the grid has pixel columns:
    its curve, shadow and shading cannot be told apart at that size, so it is drawn as what shows,
    the keys its curve and pen cover in one colour, across the note's own width. */
struct NarrowBentNote
{
    static constexpr float maxWidth = 2.0f;
    /** The widest part (pixels: two of the crowd's 4 px columns, rounded out to whole pixels) of
        a longer bent note that, showing from under the notes of its row drawn over it, is drawn as
        a narrow note is. A row's columns each show a few notes, so the notes drawn whole, each
        showing more than this, are bounded by the row's pixels however many notes it holds. */
    static constexpr float maxShownSliver = 9.0f;

    /** The pitch-curve values (semitones) the note's curve reaches from its first pitch point on:
        its points outside the pitch LFOs, the LFOs' generated points and the curve's two ends. */
    static juce::Range<double> curveRange (const model::NoteData& note) noexcept;

    /** The area drawn: x0 and w the note's left edge and width, rowTop and rowH its row. */
    static juce::Rectangle<float> area (const model::NoteData& note, const RollGeometry& geometry, const PaintFrame& frame,
                                        float x0, float w, float rowTop, float rowH) noexcept;
    /** The same, with the note's curveRange already known. */
    static juce::Rectangle<float> area (const model::NoteData& note, const RollGeometry& geometry, const PaintFrame& frame,
                                        float x0, float w, float rowTop, float rowH, juce::Range<double> range) noexcept;

    /** The area of the part [part.start, part.end) of a note's curve (pixels): the keys the curve
        and its pen cover there, drawn in one colour for a crowded view's note that shows only
        around the curves of the notes drawn over it, a few pixels at a time, where its shadow and
        shading would lie under theirs. Empty when that part draws nothing. */
    static juce::Rectangle<float> partArea (const NoteFill& fill, const RollGeometry& geometry, float x0, float w,
                                            float rowTop, float rowH, juce::Range<float> part);
};
} // namespace glimmerkey::pianoroll
