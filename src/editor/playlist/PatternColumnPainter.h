#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::editor::playlist
{
struct PlaylistPaintInput;

/** The pattern column: its title, the "+" button, one row per pattern that fits (the one in the
    roll highlighted, the hovered one tinted) with its arm button and a dot for a pattern with
    notes. */
struct PatternColumnPainter
{
    static void paint (juce::Graphics& g, const PlaylistPaintInput& in);
};
} // namespace glimmerkey::editor::playlist
