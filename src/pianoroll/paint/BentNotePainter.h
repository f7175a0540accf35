#pragma once

#include "pianoroll/paint/NoteFill.h"
#include "pianoroll/paint/RibbonInput.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;
class RollGeometry;
class NoteBodyLayers;

/** A note with pitch points drawn as a thick curve that follows its pitch: the envelope ribbon
    (min/max samples, any vibrato shows its full swing) or, with a width curve that is not too
    dense, the mitred ribbon; then shadow, fill and shading. Its pen comes from ribbonOnRow, which
    the LFO controls' layout shares to find where the curve tops out. */
struct BentNotePainter
{
    const RollGeometry& geometry;
    RollPaintMemory& memory;
    juce::Rectangle<float> grid; ///< the note grid (the curve is sampled 32 px beyond it at most)

    /** x0 and w: the note's left edge and width; rowTop and rowH its row. */
    void draw (juce::Graphics& g, const NoteFill& fill, bool selected, float x0, float w, float rowTop, float rowH) const;

    /** The ribbon's input for a note (no drawing). Returns false when the note has no pitch points
        or its curve lies wholly more than 32 px outside the grid (nothing of it would show). */
    bool prepare (const model::NoteData& note, const PaintFrame& frame, float x0, float w, float rowTop, float rowH,
                  RibbonInput& input, bool& envelopeShape) const;

private:
    /** The envelope ribbon's light and dark bands along its edges (from the envelope just built). */
    void drawShading (juce::Graphics& g, float thickness, float alpha, const PaintFrame& frame) const;
    void addCentreLine (NoteBodyLayers& layers, const RibbonInput& in, float alpha, float physicalScale) const;
};
} // namespace glimmerkey::pianoroll
