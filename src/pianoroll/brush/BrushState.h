#pragma once

#include "pianoroll/brush/BrushStrokeFit.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the Brush and Cut tools keep between presses and show to their painters: the stroke
    being painted, the razor line, and the brush panel's place and drags. */
struct BrushState
{
    /** The stroke of the brush gesture in progress (empty between strokes). */
    bool strokeActive = false;
    std::vector<BrushSample> stroke;

    /** The Cut tool's line from the press to the pointer, while it is drawn. */
    bool razorActive = false;
    juce::Point<float> razorStart, razorEnd;

    /** The panel's offset from its default place (dragged by its title strip; not saved). */
    float panelOffsetX = 0.0f, panelOffsetY = 0.0f;
    bool panelDragging = false;
    juce::Point<float> panelDragLast;
    bool simplifyDragging = false;
    /** The pointer is over the panel; the area it was last repainted in. */
    bool panelHovered = false;
    juce::Rectangle<int> hoveredArea;

    /** Opens the roll's colour picker on the brush colour (bound by the folder that owns the
        picker; the picked-colour swatch does nothing while it is unbound). */
    std::function<void (const RollContext&)> openColourPicker;
};

/** A stroke keeps at most this many samples: when it fills, every other inner sample goes and the
    stroke goes on at half the density, so an endless scribble stays bounded in memory and in the
    time its release takes. */
inline constexpr size_t maxBrushStrokeSamples = 16384;

/** Appends a sample to a stroke, thinning it first when it is full. */
void appendBrushSample (std::vector<BrushSample>& stroke, BrushSample sample);
} // namespace glimmerkey::pianoroll
