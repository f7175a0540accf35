#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct RollContext;
struct FreeTransformState;
class RollGeometry;

/** Where the transform's command bar and its hint strip go: above the mesh (below its top edge
    when there is no room), inside the note grid. */
struct FreeTransformBarLayout
{
    juce::Rectangle<float> bar, movePoints, refit, snapTime, snapPitch, apply, cancel, hint, hintClose;
    bool hintTwoLines = false;
};

inline constexpr const char* freeTransformHintText =
    "Shift+drag a node: its mirror follows  |  Alt+drag a node: curve it, Alt+click: straighten";

FreeTransformBarLayout layoutFreeTransformBar (const FreeTransformState& mesh, const RollGeometry& geometry,
                                               bool hintDismissed);
/** Writes the bar's rectangles into the transform's state (empty while it is closed), so presses
    and hovers test what the next paint draws. */
void updateFreeTransformBar (const RollContext& context);

namespace freetransform
{
/** The mesh over the notes and the command bar; nothing while no transform is open. */
juce::Rectangle<int> drawFreeTransform (const RollPaintContext& c, const FreeTransformState& s);
} // namespace freetransform
} // namespace glimmerkey::pianoroll
