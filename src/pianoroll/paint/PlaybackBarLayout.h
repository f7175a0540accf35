#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollLayout;
struct RollState;
struct TransportStripLayout;

/** Where the header bar's controls sit: the grid-settings button and the four state pills at the
    left, then the centred playback group (AUTO, TRIGGER, OFF, the settings gear) and, inside a
    host, the Space pill. The Space pill is empty while its group does not fit beside the tool
    strip. */
struct PlaybackBarBoxes
{
    juce::Rectangle<float> gridSettings, tuning, snapping, groove, scale;
    juce::Rectangle<float> playbackAuto, playbackTrigger, playbackOff, settings, spaceToggle;
};

/** The boxes for a bar `headerBarHeight` high, beside the tool strip `tools`. */
PlaybackBarBoxes playbackBarBoxes (const RollGeometry& geometry, float headerBarHeight, const TransportStripLayout& tools);

/** Adds "gridSettingsButton", "tuningPill", "snappingPill", "groovePill", "scalePill",
    "playbackAuto", "playbackTrigger", "playbackOff", "playbackSettings" and, while shown,
    "spaceToggle" (nothing while the roll has no width). */
void layoutPlaybackBar (const RollState& state, const RollGeometry& geometry, RollLayout& layout);
} // namespace glimmerkey::pianoroll
