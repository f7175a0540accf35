#pragma once

#include "uikit/FrameRoom.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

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
constexpr int retryAfterMs = uikit::frameRoom::retryAfterMs;

/** The address space a frame must find free before it paints: JUCE's renderer takes each fill's
    edge table with an unchecked malloc, and one it cannot have ends the app instead of throwing.
    A frame's largest fill is bounded (32 MB, held by the paint tests); twice that leaves room for
    the caches the frame builds beside it. */
constexpr std::size_t roomForAFrame = std::size_t { 64 } << 20;

/** Whether there is room for a frame now (the window's probe, asked for roomForAFrame). */
inline bool roomLeftForAFrame() noexcept
{
    return uikit::frameRoom::roomLeftFor (roomForAFrame);
}

/** Paints the stand-in frame into `g` and asks `roll` for a whole frame again later. */
void paintInstead (juce::Graphics& g, const RollContext& context, juce::Component& roll) noexcept;

/** From now on, whenever the window refuses a whole frame, the roll shows its out-of-memory
    warning: the roll's paint, which says it otherwise, does not run then. Called once by the
    roll; what listens is the roll's own and goes with it. */
void warnOfRefusedWindowFrames (const RollContext& context);

} // namespace outOfMemoryFrame
} // namespace glimmerkey::pianoroll
