#pragma once

#include "pianoroll/core/RollPress.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The mouse on the navigation: the docked strip (undock at its corner over the keys, the scroll
    arrows, the view frame and its left and right edges, a jump to a point of the overview) and the
    floating popup ("DOCK", its frame's edges and corners, a jump in the minimap, moving it by its
    title bar and resizing it by its bottom-right corner). While the roll follows playback, presses
    that would scroll do nothing and frame drags end at once. */
namespace navigationInput
{
/** A press on the navigation; true when the navigation took it (nothing else sees it then). */
bool press (const RollContext& context, const RollPress& press);
/** The pointer over the navigation: the cursor for what a press would do there and the arrow
    under it (highlighted); true while the pointer is over the navigation. */
bool hover (const RollContext& context, const RollPress& pointer);

/** The view's frame in the overview that is shown (the docked strip's spans its full height). */
juce::Rectangle<float> frameRect (const RollContext& context);
/** The keys the overview maps its height to, low and high. */
std::pair<int, int> overviewKeys (const RollContext& context);
} // namespace navigationInput
} // namespace glimmerkey::pianoroll
