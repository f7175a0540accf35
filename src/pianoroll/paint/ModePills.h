#pragma once

#include "pianoroll/core/RollPaintContext.h"

#include <vector>

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollLayout;
struct RollState;

/** The text of the grid-division pill: "Bar", "1/16", "1/8T", "1/8D" or "Auto " and a label. */
juce::String divisionLabel (int divisionsPerBeat, bool triplet);
juce::String gridDivisionLabel (const RollState& state, int divisionsPerBeat);

/** One pill of the mode strip under the grid. `kind` names its target: 7 pitch grid, 1 time snap,
    6 grid division, 2 pitch snap, 4 pitch points, 5 tuning snap, 3 scale lock. */
struct ModePill
{
    int kind = 0;
    juce::String text;
    juce::Colour colour;
    bool dimmed = false;
    float textWidth = 0.0f;
    juce::Rectangle<float> hit {}; ///< where a press on it lands
};

/** What the strip reads besides the roll's state: the time grid's divisions at this zoom, the
    points preference, the held modifiers and the theme's two colours. */
struct ModePillInputs
{
    int divisionsPerBeat = 1;
    bool showPitchPoints = true;
    bool altDown = false, ctrlDown = false;
    juce::Colour accent, playColour;
};

/** The pills in strip order with their hit rectangles, and the strip's left text edge; empty while
    the strip is hidden (a modal or the guide open, the help shown, the Perform tool, the
    expression panel open). */
std::vector<ModePill> layoutModePills (const RollState& state, const RollGeometry& geometry, const ModePillInputs& in,
                                       float& textLeft);

/** The strip of mode texts near the grid's bottom right. */
juce::Rectangle<int> drawModePills (const RollPaintContext& context);

/** Adds each pill's target ("modePill", index = kind) to the layout. */
void layoutModePillTargets (const RollState& state, const RollGeometry& geometry, const prefs::Preferences& preferences,
                            RollLayout& layout);
} // namespace glimmerkey::pianoroll
