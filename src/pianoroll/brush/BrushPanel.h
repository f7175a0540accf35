#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollState;
struct BrushState;
class RollGeometry;

/** Where the floating BRUSH panel and its controls lie, from the roll's size, the grid's top, the
    UI scale, the panel's dragged offset and how many recent colours there are. Empty while the
    panel is not shown (another tool, or an overlay open). */
struct BrushPanelLayout
{
    float scale = 1.0f; ///< s: the UI scale, at least 1
    float rowHeight = 20.0f;
    juce::Rectangle<float> panel, title, heading, simplifyRow, sliderTrack, sliderPress, labels, snapRow, snapBox,
        colourRow, autoChip, colourChip, recentRow, separator, hints;
    std::array<juce::Rectangle<float>, 6> recentSlots;
    int recentCount = 0; ///< slots 0..recentCount-1 hold colours and take presses

    bool shown() const noexcept { return ! panel.isEmpty(); }
};

namespace brushpanel
{
/** The panel shows with the Brush tool while no overlay, help or modal is open. */
bool isShown (const RollState& state);
BrushPanelLayout layOut (const RollState& state, const RollGeometry& geometry, const BrushState& brush,
                         const prefs::Preferences& preferences);
BrushPanelLayout layOut (const RollContext& context);

/** A press inside the panel: its controls in order, then the title strip; every press inside is
    taken. False when the press lies outside the panel (or it is hidden). */
bool press (const RollContext& context, const RollPress& press);
/** The pointer over the shown panel: the hand over its controls (the Simplify slider, the snap
    option, the Auto, picked and recent swatches), the normal arrow elsewhere on it; the move is
    taken. Off the panel it goes on to the grid's cursor. */
bool hover (const RollContext& context, const RollPress& move);
/** The Simplify value for a pointer x over the slider (0.05..1). */
float simplifyAt (const BrushPanelLayout& layout, float x) noexcept;
} // namespace brushpanel
} // namespace glimmerkey::pianoroll
