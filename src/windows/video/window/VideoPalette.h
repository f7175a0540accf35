#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::windows
{
/** The sixteen colours the video window draws with; the owner fills them from its theme, and
    these are the window's own when it has no owner's palette. */
struct VideoPalette
{
    enum Slot
    {
        background = 0,
        panel,
        divider,
        panelAlternate,
        text,
        dimText,
        accent,
        highlight,
        error,
        buttonTop,
        buttonBottom,
        buttonSheen,
        buttonOutline,
        ruler,
        rulerText,
        playhead
    };

    std::array<juce::uint32, 16> argb { 0xff0a0e1a, 0xff11151f, 0xff334155, 0xff161d2b, 0xffe2e8f0, 0xff94a3b8,
                                        0xff3b82f6, 0xfffbbf24, 0xfff87171, 0xe0080c14, 0xf0040810, 0x15ffffff,
                                        0xff2a3444, 0xff0d1117, 0xffd6dde8, 0xfffbbf24 };

    juce::Colour operator[] (int slot) const { return juce::Colour (argb[(size_t) slot]); }
    bool operator== (const VideoPalette& other) const { return argb == other.argb; }
};

/** Each channel divided by (1 + amount), alpha kept. */
juce::Colour paletteDarker (juce::Colour colour, float amount);
/** Each channel c becomes 255 - (255 - c) / (1 + amount), alpha kept. */
juce::Colour paletteBrighter (juce::Colour colour, float amount);
} // namespace glimmerkey::windows
