#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;
struct RollState;
class RollGeometry;

/** The MPE defaults modal's slider drag (its open flag is the roll's modal flag "mpeDefaults";
    the mode and values it edits are the roll's `look.newNoteExpression`). */
struct MpeDefaultsState
{
    int dragRow = -1; ///< 0 pressure, 1 slide, 2 pan, -1 none
};

/** Where the modal's parts lie, measured from its fonts at the UI scale. */
struct MpeDefaultsLayout
{
    float scale = 1.0f;
    juce::Rectangle<float> panel, title, modeHeader, autoSegment, manualSegment, hint, valuesHeader, close;
    float firstDividerY = 0.0f, secondDividerY = 0.0f, innerX = 0.0f, innerWidth = 0.0f;
    std::array<juce::Rectangle<float>, 3> labels, tracks, sliders; ///< sliders: the hit rectangles
    /** How the card is shown: the identity while it fits the roll, else scaled down (CardFit).
        layOut gives the rectangles as shown; designLayout at full size, for the painter. */
    juce::AffineTransform fit;
};

namespace mpedefaults
{
MpeDefaultsLayout layOut (const RollGeometry& geometry);
MpeDefaultsLayout designLayout (const RollGeometry& geometry);

/** The grid menu's entry that opens the modal: "MPE Defaults  (Auto)" or "MPE Defaults  (Manual)". */
juce::String menuEntryText (const RollState& state);
/** Opens the modal. */
void open (const RollContext& context);

void registerModal (RollRegistries& r);
} // namespace mpedefaults
} // namespace glimmerkey::pianoroll
