#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;
struct RollPress;
struct RollRegistries;
struct RollState;

/** The playback mode box at the foot of the roll, centred: a strip that a click near its top
    opens into a card offering AUTO and TRIGGER (and closes again). It shows while the roll plays
    in TRIGGER mode, where the way back to AUTO is wanted at hand, and while it is open. */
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
/** Whether the box is on screen (TRIGGER mode, or opened). */
bool shown (const RollState& state, const PlaybackModeBoxState& box) noexcept;

/** A press on the box: near its top it opens or closes; on a mode button, that mode; anywhere
    else on it, nothing (the press ends there). */
bool press (const RollContext& context, const RollPress& press);
/** The hand over its top strip and its buttons; the arrow elsewhere on it. */
bool hover (const RollContext& context, const RollPress& pointer);
juce::Rectangle<int> paint (const RollPaintContext& c, const PlaybackModeBoxState& box);

void registerPlaybackModeBox (RollRegistries& r);
} // namespace playbackModeBox
} // namespace glimmerkey::pianoroll
