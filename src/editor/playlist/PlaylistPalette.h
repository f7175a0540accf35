#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor::playlist
{
/** The playlist's colours, taken from the current skin once per paint. */
struct PlaylistPalette
{
    juce::Colour background, accent, accent2, text, faintText, edge;
    bool light = false;

    static PlaylistPalette from (const prefs::ThemeStore& themes);

    /** Channels scaled toward black by 1 / (1 + amount). */
    static juce::Colour darker (juce::Colour c, float amount);
    /** Channels moved toward white: 255 - (255 - c) / (1 + amount). */
    static juce::Colour brighter (juce::Colour c, float amount);
    /** Light skins darken, dark skins brighten. */
    juce::Colour shade (float lightAmount, float darkAmount) const
    {
        return light ? darker (background, lightAmount) : brighter (background, darkAmount);
    }
};
} // namespace glimmerkey::editor::playlist
