#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct RollPaintMemory;
class BuriedNotes;
class PileBudget;

/** Sizes every marker of one paint shares. */
struct PitchPointMetrics
{
    float rowHeight = 0.0f;
    float pixelsPerBeat = 0.0f;
    float sizeFactor = 1.0f; ///< clamp (rowH / 22, 0.45, 1)
    float fade = 1.0f;       ///< 0 at rows of 7 px or less, 1 from 13 px
    juce::Rectangle<float> grid;
    /** More notes in view than the grid has pixel columns: a note narrower than one marker shows
        none, its markers would only pile on their neighbours'. */
    bool crowded = false;
    /** The notes under the top ones of a pile, which show no markers (null: none). */
    const BuriedNotes* buried = nullptr;
    /** The marks the notes pass drew on each place so far, which a mark like theirs on the same
        place is left out under (null: every mark is drawn, as a single note's picture draws). */
    PileBudget* pile = nullptr;
    /** Where the paint can change pixels (its clip's bounds; empty: anywhere). A mark wholly
        outside it is not drawn: its sprite would only be clipped away. */
    juce::Rectangle<float> clip;

    /** Whether a mark of `pointSize` (the look's) centred on (x, y) can reach the clip. */
    bool reachesClip (float x, float y, float pointSize) const noexcept
    {
        if (clip.isEmpty())
            return true;
        // The largest mark: hovered, with its shadow's offset, its ring's outer half and smoothing.
        const float reach = sizeFactor * pointSize + 8.0f;
        return x > clip.getX() - reach && x < clip.getRight() + reach && y > clip.getY() - reach && y < clip.getBottom() + reach;
    }

    /** A note `noteWidth` pixels wide shows no markers of `pointSize` (the look's point size). */
    bool hidesMarkersOf (float noteWidth, float pointSize) const noexcept { return crowded && noteWidth < sizeFactor * pointSize; }
};

/** The round markers of a note's pitch points, sitting on its curve: glossy with a shadow and a
    ring when the note or the point is selected, a faint ring otherwise; thinned above 800 points
    (selected points always drawn). While the LFO generator edits a range of the note's points, the
    range's curve before the LFO is shown dashed with its inner points instead. */
class PitchPointMarkers
{
public:
    PitchPointMarkers (const RollPaintContext& context, RollPaintMemory& memory) : c (context), m (memory) {}

    PitchPointMetrics metrics() const;
    void draw (juce::Graphics& g, const model::NoteData& note, const PitchPointMetrics& metrics, bool soloActive) const;
    /** The colour of a point at t when the note has no point colour: its gradient's, else halfway
        between its two colours, else halfway between the roll's note colours. */
    juce::Colour pointColourAt (const model::NoteData& note, double t) const;

    static constexpr int thinningThreshold = 800;

private:
    void drawLfoRangePreview (juce::Graphics& g, const model::NoteData& note, const PitchPointMetrics& metrics, float x0,
                              float w, float yc) const;

    const RollPaintContext& c;
    RollPaintMemory& m;
};
} // namespace glimmerkey::pianoroll
