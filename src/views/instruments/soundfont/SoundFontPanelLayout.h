#pragma once

#include "views/instruments/soundfont/SoundFontPanelState.h"

#include <array>

namespace glimmerkey::instruments
{
class SoundFontControls;
}

namespace glimmerkey::views
{
/** Where every control of the SoundFont panel lies, in its 960 x 600 design units, for the player
    as it is now. Painters draw from it and press handlers query it, so a press never depends on a
    paint having happened. */
struct SoundFontPanelLayout
{
    static constexpr float designWidth = 960.0f, designHeight = 600.0f;
    static constexpr float rowHeight = 22.0f, listTop = 64.0f, listRight = 570.0f, firstRowTop = 65.0f;
    static constexpr float trackLeft = 670.0f, trackWidth = 224.0f;
    static constexpr int levelKnob = 0, pressureKnob = 1, bendKnob = 2;

    juce::Rectangle<float> load { 12, 9, 55, 24 }, gear { 922, 10, 22, 22 }, list { 10, 64, 560, 524 },
        bendMode { 776, 138, 52, 16 }, resample { 586, 192, 88, 22 }, crossfade { 680, 192, 88, 22 };
    /** The smoothness slider's track: empty (never pressed) unless the pitch mode crossfades. */
    juce::Rectangle<float> smoothnessTrack;
    std::array<juce::Rectangle<float>, 3> bendStyles, tabs, knobs;
    std::array<float, 3> knobCentreX { 626.0f, 714.0f, 802.0f };
    static constexpr float knobTop = 80.0f;

    int presetCount = 0;  ///< 0 while no font is loaded
    int visibleRows = 23; ///< rows that fit in the list box
    int firstRow = 0;     ///< the state's first row, kept inside the list
    /** The scrollbar thumb; empty when every preset fits. */
    juce::Rectangle<float> thumb;

    /** The layout for the player (null: no player) and the state; clamps the state's first row. */
    static SoundFontPanelLayout compute (const instruments::SoundFontControls* player, SoundFontPanelState& state);

    bool hasScrollbar() const noexcept { return presetCount > visibleRows; }
    /** The right end of the rows' text and hover area (the scrollbar lane is left free). */
    float rowsRight() const noexcept { return hasScrollbar() ? listRight - 14.0f : listRight; }
    /** The thumb for a first row `first`. */
    juce::Rectangle<float> thumbFor (int first) const noexcept;
    /** The first row that puts the thumb's top at `thumbTop`. */
    int firstRowForThumbTop (float thumbTop) const noexcept;
    /** The preset row (index into the list) at design point `p`, or -1. */
    int presetAt (juce::Point<float> p) const noexcept;
};
} // namespace glimmerkey::views
