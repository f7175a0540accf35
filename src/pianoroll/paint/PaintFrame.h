#pragma once

#include "pianoroll/panels/NoteExpressionColours.h"
#include "pianoroll/paint/SketchPitchRange.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;

/** What every painter of one paint reads, worked out once when the paint starts: colours derived
    from the theme, switches from the preferences and the state, the pitch range of a
    pitch-coloured note. */
struct PaintFrame
{
    NoteColourInputs colours;
    juce::Colour selectionColour;   ///< notes without their own colours, selected
    juce::Colour accent, accent2, noteColour, playColour;
    juce::Colour linkTint { 0x00000000 }; ///< the linked instance's colour (transparent: none)
    bool lightTheme = false;
    bool playing = false;
    double playheadBeat = 0.0;
    bool edoGrid = false;
    double pitchStep = 1.0;  ///< one pitch-grid step in semitones
    int edoDivisions = 12;
    float noteThickness = 0.35f;
    bool cleanView = false;
    float uiScale = 1.0f;
    float uiScalePercent = 100.0f;
    int widthSource = 0;     ///< 0 none, 1 pressure, 2 slide, 3 pan
    bool scanGhosts = false; ///< unselected notes dimmed over an analysed scan layer
    bool hideGhostsWhilePlaying = false;
    int noteShading = 0, bentNoteShading = 0;
    float shadingDepth = 1.0f;
    bool soloActive = false;
    float physicalScale = 1.0f;
    double songEnd = 64.0;     ///< the timeline's length in beats: nothing is numbered or gridded past it
    double beatsPerBar = 4.0;
    int divisionsPerBeat = 1;  ///< the time grid's divisions at this zoom (0: bars)
    bool grooveActive = false;

    /** Fills every field from the context (the pitch range is recomputed only when the notes or
        the mapping settings changed). */
    void update (const RollPaintContext& context);

    /** How many notes the pitch range has walked, since this was made. */
    std::size_t pitchRangeNotesWalked() const noexcept { return sketchRange.notesWalked(); }

private:
    SketchPitchRange sketchRange;
    std::uint64_t rangeVersion = ~std::uint64_t { 0 };
    bool rangeGlobal = false;
    double rangeMin = -1.0, rangeMax = -1.0;
    std::size_t rangeCount = 0;
};
} // namespace glimmerkey::pianoroll
