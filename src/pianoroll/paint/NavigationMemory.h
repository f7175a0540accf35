#pragma once

#include "pianoroll/paint/BackgroundMinimapPicture.h"
#include "pianoroll/paint/Minimap.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** What the navigation's painters keep between paints: the minimap's keys for the notes they were
    worked out for, the docked bar's minimap picture, and the viewport the last paint marked (the
    navigation's pointer handling reads it). */
struct NavigationMemory
{
    MinimapKeys keys;
    std::uint64_t keysVersion = ~std::uint64_t { 0 };

    /** The docked bar's minimap picture (drawn in a job when the sketch is big). */
    BackgroundMinimapPicture minimap;
    /** The floating popup's minimap picture, kept the same way: a drag in the ruler or the popup
        repaints it every step while the notes stay. */
    BackgroundMinimapPicture popupMinimap;

    /** The viewport of the last minimap drawn, in roll coordinates (zeros: none). */
    juce::Rectangle<float> viewport;
};
} // namespace glimmerkey::pianoroll
