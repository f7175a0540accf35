#pragma once

#include "pianoroll/core/RollNotes.h"
#include "pianoroll/paint/Minimap.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace glimmerkey::test
{

/** The minimap's notes drawn straight into a graphics context, as the bar puts its picture on: the
    paint tests' way to see what renderMinimapNotes draws without the bar's job around it. */
inline void drawMinimapNotes (juce::Graphics& g, const pianoroll::RollNotes& notes, const pianoroll::MinimapSpan& span,
                              juce::Colour accent)
{
    if (notes.empty() || ! span.drawable())
        return;
    // Drawn into a picture of the area at the screen's pixels (the notes blend there as they would
    // over the graphics), which goes on in one piece.
    const float scale = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto scaled = span.area * scale;
    const auto whole = scaled.getSmallestIntegerContainer();
    if (whole.isEmpty())
        return;
    juce::Image picture (juce::Image::ARGB, whole.getWidth(), whole.getHeight(), true, juce::SoftwareImageType());
    auto local = span;
    local.area = scaled.translated ((float) -whole.getX(), (float) -whole.getY());
    pianoroll::renderMinimapNotes (picture, notes, local, accent);
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (span.area.toNearestInt());
    if (scale == 1.0f)
        g.drawImageAt (picture, whole.getX(), whole.getY());
    else
        g.drawImageTransformed (picture, juce::AffineTransform::translation ((float) whole.getX(), (float) whole.getY())
                                             .scaled (1.0f / scale));
}

} // namespace glimmerkey::test
