#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
class RollGeometry;
struct RollLookState;
struct DesignedNoteLook;
struct NoteDesignPicker;

/** The two lines over the grid that mark the pitch range a global pitch gradient spans: shown,
    and dragged, only while the panel designs a note coloured by pitch with global mapping. */
namespace designrange
{
bool shown (const NoteDesignPicker& picker, const DesignedNoteLook& note, const RollLookState& look) noexcept;
/** Where the line of a range end lies. */
float lineY (const RollGeometry& geometry, double pitch) noexcept;
/** 1 near the low line, 2 near the high one (within 6 px at the UI scale, the nearer one when both
    are near, anywhere across the grid), 0 elsewhere or when hidden. */
int hitEdge (const NoteDesignPicker& picker, const DesignedNoteLook& note, const RollLookState& look,
             const RollGeometry& geometry, juce::Point<float> p) noexcept;
/** The range end a drag at y sets: the pitch there plus one half, whole unless `fine`, in 0..127. */
double valueAt (const RollGeometry& geometry, float y, bool fine) noexcept;
/** How the two edges are drawn: in the theme's play colour, the grabbed or hovered one (1 low,
    2 high, 0 none) brighter and thicker, each labelled "MIN  "/"MAX  " with its pitch. */
struct EdgeLook
{
    juce::Colour play;
    int highlighted = 0;
    std::function<juce::String (double)> label;
};
void draw (juce::Graphics& g, const RollGeometry& geometry, const RollLookState& look, const EdgeLook& edges);
} // namespace designrange
} // namespace glimmerkey::pianoroll
