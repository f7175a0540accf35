#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::editor
{
/** What the body below the header depends on. */
struct BodyInput
{
    int width = 0, height = 0, headerHeight = 0;
    float scale = 1.0f;
    bool bannerVisible = false;
    bool playlistVisible = false;
    int playlistTracks = 1;
    bool stripVisible = false;
    bool automationPanelVisible = false;
    bool automationPanelOpen = false;
    bool edgeGrips = false;      ///< the right and bottom edge grips exist
};

/** Where the views below the header go. */
struct BodyLayout
{
    juce::Rectangle<int> banner, playlist, roll, statusBar;
    juce::Rectangle<int> strip, automationPanel, synthArea;
    juce::Rectangle<int> cornerGrip, rightGrip, bottomGrip;
    int headerMargin = 28;   ///< the synth view's header margin m = max(28, round(28 s))
    int edgeGripThickness = 0;
};

/** The playlist band's height for a number of tracks in the room left below the header. */
int playlistBandHeight (int tracks, int room, float scale);
/** The edge grips' thickness: round(6 s) held inside 5..9. */
int edgeGripThickness (float scale);

BodyLayout layoutBody (const BodyInput& input);
} // namespace glimmerkey::editor
