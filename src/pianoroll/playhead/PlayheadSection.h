#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** Where the CUSTOM PLAYHEAD section goes in the Design panel's OPTIONS page: the column's left
    and width at the section's top, and the graphics to draw with (none: lay out only). */
struct PlayheadSectionArea
{
    juce::Graphics* g = nullptr;
    float scale = 1.0f;
    juce::Colour accent;
    float x = 0.0f, y = 0.0f, width = 0.0f;
};

/** The section's rectangles from its last layout, and its drags (fetched with
    `folderStates.get<PlayheadSectionState>()`). */
struct PlayheadSectionState
{
    juce::Rectangle<float> box, pictureArea, choose, remove, sizeSlider, tint;
    std::array<juce::Rectangle<float>, 8> shapes;
    bool anchorDragging = false, sizeDragging = false;
};

/** The CUSTOM PLAYHEAD section: the picture box (click it to place where the playhead line meets
    the picture), choose / change / remove, the size slider, the eight built-in shapes and the tint
    switch. The Design panel's OPTIONS page draws it and hands it its presses. */
namespace playheadsection
{
/** Lays the section out from `area` (and draws it when `area.g` is set); the y it ends at. */
float paint (const RollContext& context, const PlayheadSectionArea& area);
/** A press at p (roll coordinates) on the section as last laid out: true when it hit a control. */
bool press (const RollContext& context, juce::Point<float> p);
/** Binds the anchor and size drags and their release. */
void registerSection (RollRegistries& registries);
} // namespace playheadsection
} // namespace glimmerkey::pianoroll
