#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;
struct RollPress;
struct RollRegistries;
struct RollState;
class RollLayout;

/** The playback mode box at the foot of the roll, centred: a strip that a click near its top
    opens into a card offering AUTO and TRIGGER (and closes again). It stands over the grid's foot
    in either mode; while the expression panel is open the lane lies there, and the box gives the
    lane its room (it shows again once the panel closes), as it does to the mode pills and the
    Expression toggle of a roll too narrow for both. */
struct PlaybackModeBoxState
{
    bool expanded = false; ///< `playbackModeBoxExpanded`
};

namespace playbackModeBox
{
/** `playbackModeBoxBounds`: 280 wide, 100 high expanded (22 collapsed), centred, its bottom edge
    8 px above the roll's. */
juce::Rectangle<int> bounds (int rollWidth, int rollHeight, bool expanded) noexcept;
/** Its AUTO (0) and TRIGGER (1) buttons while expanded. */
juce::Rectangle<int> modeButton (juce::Rectangle<int> box, int mode) noexcept;
/** Whether the box is on screen at `area` (its bounds now): not while the expression panel is
    open or opening, nor where it would lie over the mode pills or the Expression toggle. */
bool shown (const RollState& state, const RollLayout& layout, juce::Rectangle<int> area) noexcept;

/** A press on the box: near its top it opens or closes; on a mode button, that mode; anywhere
    else on it, nothing (the press ends there). */
bool press (const RollContext& context, const RollPress& press);
/** The hand over its top strip and its buttons; the arrow elsewhere on it. */
bool hover (const RollContext& context, const RollPress& pointer);
juce::Rectangle<int> paint (const RollPaintContext& c, const PlaybackModeBoxState& box);

void registerPlaybackModeBox (RollRegistries& r);
} // namespace playbackModeBox
} // namespace glimmerkey::pianoroll
