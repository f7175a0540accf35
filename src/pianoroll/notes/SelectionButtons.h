#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
class RollGeometry;
struct RollContext;
struct RollPaintContext;
struct RollPress;
struct RollState;

/** The selection's own LFO and Chop buttons, a pair of small pills under the selection box (or
    above it, when the grid's foot leaves no room below): LFO opens the LFO generator on the
    selection, Chop the chop generator. */
namespace selectionButtons
{
struct Boxes
{
    juce::Rectangle<float> lfo, chop; ///< both empty while the selection box is not shown
};

/** Where the pair goes for a selection box (empty when the box is empty or the pair does not
    fit in the grid); `warpPill` is the warp hint's pill, which the pair keeps clear of. */
Boxes place (const RollGeometry& geometry, juce::Rectangle<float> selectionBox, juce::Rectangle<float> warpPill);
/** The pair as the roll shows it now (the shown selection box and its warp hint). */
Boxes shown (const RollContext& context);
void draw (const RollPaintContext& c, const Boxes& boxes);
/** A press on a button opens its generator on the selection. */
bool press (const RollContext& context, const RollPress& press);
/** The pointer over a button: the hand and its hint; which button is hovered (0 LFO, 1 Chop, -1
    none) is kept for the painter, and a change repaints. */
bool hover (const RollContext& context, const RollPress& pointer);
} // namespace selectionButtons
} // namespace glimmerkey::pianoroll
