#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A frame of the roll that ran out of memory half-way must still leave the window readable:
    the roll's background and the out-of-memory warning over it, drawn with as little as the
    drawing itself needs. The whole frame is asked for again a little later, when memory may be
    there again; asking at once would repaint in a loop that keeps the machine as full as it is. */
namespace outOfMemoryFrame
{
/** How long the roll waits before it tries a frame that ran out of memory again. */
constexpr int retryAfterMs = 500;

/** Paints the stand-in frame into `g` and asks `roll` for a whole frame again later. */
void paintInstead (juce::Graphics& g, const RollContext& context, juce::Component& roll) noexcept;
} // namespace outOfMemoryFrame
} // namespace glimmerkey::pianoroll
