#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct RollPaintMemory;
class BuriedNotes;
class PileBudget;

/** The one routine that paints a note in every state: culled when off the grid; a chopped note as
    its slices; flat (a bar, or a ribbon following its width source) or bent (a curve following its
    pitch); its label, the base lines under its pitch LFOs and, when selected, its bezier handles.
    The notes pass, the repeat span, the note flash and chop slices all paint through it. */
class NotePainter
{
public:
    /** `buriedNotes`: the notes of this paint under the top ones of a pile, which are not drawn
        (null: none). `pileBudget`: the places this paint's handles take, a handle on a place
        already holding its share left out (null: every handle is drawn). */
    NotePainter (const RollPaintContext& context, RollPaintMemory& memory, const BuriedNotes* buriedNotes = nullptr,
                 PileBudget* pileBudget = nullptr)
        : c (context), m (memory), buried (buriedNotes), pile (pileBudget)
    {
    }

    /** Half the width of a bezier handle's diamond. */
    static constexpr float handleDiamondRadius = 5.2f;

    void drawNote (juce::Graphics& g, const model::NoteData& note, bool selected) const;
    /** The bezier handles of a selected note's pitch points. */
    void drawPitchHandles (juce::Graphics& g, const model::NoteData& note, bool selected) const;

    /** The label's text: the EDO step name on an EDO grid, else the nearest key's row name with
        its cents deviation (" +12¢", " -8¢") when it is half a cent or more. */
    juce::String labelText (const model::NoteData& note) const;
    /** The label as it fits `room` pixels in `font`: whole, else without its cents, else nothing,
        so a cut label never reads as another pitch. */
    juce::String fittedLabel (const model::NoteData& note, const juce::Font& font, float room) const;
    /** The effective opacity: the note's opacity, x 0.3 ghosted, x 0.45 unselected over an
        analysed scan layer with scan ghosting on. */
    float opacityOf (const model::NoteData& note) const;

private:
    /** A ghosted note while the sketch plays with "hide ghosts during playback" on: not drawn at all. */
    bool hiddenWhilePlaying (const model::NoteData& note) const noexcept;
    void drawOne (juce::Graphics& g, const model::NoteData& note, bool selected) const;
    /** The bar a note without pitch points is drawn as: x0 and w its left edge and width, rowTop
        and rowH its row. */
    juce::Rectangle<float> flatBodyOf (float x0, float w, float rowTop, float rowH) const;
    /** A crowded view's narrow body, a box of one colour: taken by the notes pass's raster while
        it runs, else filled here. */
    void fillNarrowBody (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour) const;
    void drawLabel (juce::Graphics& g, const model::NoteData& note, float x0, float w, float rowTop, float rowH) const;
    void drawLfoBaseLines (juce::Graphics& g, const model::NoteData& note, float x0, float w, float centreY) const;

    bool isBuried (const model::NoteData& note) const noexcept;
    /** A painter of the part of a note that shows from under a pile: its curve is sampled there. */
    NotePainter (const RollPaintContext& context, RollPaintMemory& memory, const BuriedNotes* buriedNotes, PileBudget* pileBudget,
                 juce::Range<float> shown)
        : c (context), m (memory), buried (buriedNotes), pile (pileBudget), shownColumns (shown)
    {
    }
    /** The grid, or the part of it where the note being drawn shows. */
    juce::Rectangle<float> drawnGrid() const noexcept;

    const RollPaintContext& c;
    RollPaintMemory& m;
    const BuriedNotes* buried;
    PileBudget* pile;
    juce::Range<float> shownColumns;
};
} // namespace glimmerkey::pianoroll
