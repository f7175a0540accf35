#pragma once

#include "pianoroll/paint/Minimap.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** What the navigation's painters keep between paints: the minimap's keys for the notes they were
    worked out for, the docked bar's minimap picture with what it was drawn for, and the viewport
    the last paint marked (the navigation's pointer handling reads it). */
struct NavigationMemory
{
    MinimapKeys keys;
    std::uint64_t keysVersion = ~std::uint64_t { 0 };

    /** What the docked bar's picture shows; a change of anything but the version redraws at once. */
    struct PictureKey
    {
        int width = 0, height = 0;
        MinimapKeys keys;
        double endBeat = 0.0;
        juce::uint32 accent = 0;
        bool sameShape (const PictureKey& o) const noexcept
        {
            return width == o.width && height == o.height && keys == o.keys && endBeat == o.endBeat && accent == o.accent;
        }
    };
    juce::Image picture;
    PictureKey pictureKey;
    std::uint64_t pictureVersion = 0;
    std::uint32_t pictureDrawnAtMs = 0;
    /** How many times the picture was drawn (tests count the redraws). */
    int pictureDraws = 0;

    /** The viewport of the last minimap drawn, in roll coordinates (zeros: none). */
    juce::Rectangle<float> viewport;
};
} // namespace glimmerkey::pianoroll
