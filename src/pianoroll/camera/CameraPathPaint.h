#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct CameraPathState;

namespace camerapaint
{
/** The camera path over the grid: a purple curve with a glow, the point markers, the handles
    with the Point or Camera tool, and the beat labels. Nothing while playback runs. */
juce::Rectangle<int> paintPath (const RollPaintContext& c, const CameraPathState& path);
} // namespace camerapaint
} // namespace glimmerkey::pianoroll
