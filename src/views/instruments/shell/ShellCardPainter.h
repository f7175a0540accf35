#pragma once

#include "views/instruments/shell/ShellCard.h"

namespace glimmerkey::views
{
/** Draws the built-in instrument shell: the card with its title bar, buttons and grip while
    docked, the "... is floating" placeholder with its Re-dock button while floating. */
struct ShellCardPainter
{
    static void paintDocked (juce::Graphics& g, const ShellCardLayout& layout, const ShellCardState& state, float s,
                             const juce::String& title);
    static void paintFloating (juce::Graphics& g, float width, float height, float s, const juce::String& title, bool redockHovered,
                               juce::Colour accent);
};
} // namespace glimmerkey::views
