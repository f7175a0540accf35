#pragma once

#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollQuickBarState.h"

#include <array>

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollLayout;
class RollIconPictures;
struct RollPaintMemory;
struct RollState;

/** Where the quick action bar's parts sit. Rows 0..7 are the action buttons (Ramp, LFO, Strum,
    Join, Chop, Detune, Arpeggiate, Quantize), row 8 the main flip button; the second flip button
    and the gear follow their slides out of the column. Empty rectangles are not shown and never
    hit. */
struct QuickBarBoxes
{
    float scale = 1.0f;
    float columnX = 0.0f;
    bool collapsed = false;
    std::array<juce::Rectangle<float>, 8> buttons {};
    juce::Rectangle<float> mainFlip, secondFlip, gear, chevron;
};

/** The bar's scale: the UI scale, shrunk (not below 0.55 of it) when the room between the grid's
    top and the lower limit is above 120 px but under 359 px times the UI scale. */
float quickBarScale (float uiScale, float availableHeight) noexcept;

/** The bar laid out for the state: the fit rule, the column, and the slides' current values. */
QuickBarBoxes quickBarBoxes (const RollState& state, const RollGeometry& geometry);

/** Whether the quick bar's actions have something to act on. */
bool quickBarHasSelection (const RollState& state) noexcept;

/** The hover text of a quick-bar target ("quickBarButton" 0..7, "quickBarFlip" 0 main / 1 second,
    "quickBarGear", "quickBarChevron"); empty for any other id. */
juce::String quickBarHoverText (const RollState& state, const char* id, int index);

/** Adds the bar's targets to the layout: "quickBarButton" (index = row), "quickBarFlip" (0 the
    main button, 1 the second), "quickBarGear" (index = its row) and "quickBarChevron". */
void layoutQuickBarTargets (const RollState& state, const RollGeometry& geometry, RollLayout& layout);

/** Moves both slides (flip pair, gear flyout) toward their targets: 180 ms ease-out, closing a
    side whose pointer left more than 150 ms ago. True while either still moves or waits to close,
    so the caller keeps repainting. */
bool advanceQuickBarSlides (RollState& state, double nowMs);

/** Whether a side (flip pair, gear flyout) still counts as shown at `nowMs`: open, and either
    hovered or left no more than 150 ms ago. */
bool quickBarSlideShown (const SlideOut& slide, double nowMs) noexcept;

/** The column of action buttons, the flip pair, the gear flyout and the chevron (the roll's
    chevron picture). */
juce::Rectangle<int> drawQuickActionBar (const RollPaintContext& context, RollPaintMemory& memory, const RollIconPictures& pictures);
} // namespace glimmerkey::pianoroll
