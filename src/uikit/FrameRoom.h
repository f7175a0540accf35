#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

namespace glimmerkey::uikit
{
/** Whether a frame may paint at all. JUCE's renderer takes the scratch of every fill (edge tables,
    gradient tables) with an unchecked malloc, and one it cannot have is written through and ends
    the app. So whatever paints asks first for the address space its frame may need, and near the
    limit draws nothing (or a stand-in that needs next to nothing), keeping what it showed last,
    and is painted again a little later, when the memory may be back. Asking at once would repaint
    in a loop that keeps the machine as full as it is.

    One probe serves every frame; each asks for its own size: the window's renderer for any frame
    at all (roomForAWindowFrame), the roll and the playlist for their own, larger ones. */
namespace frameRoom
{
/** The address space a window frame must find free: a component drawn see-through paints into
    a layer as big as the frame's clip (a full-HD window at 150 % takes some 19 MB), beside the
    small tables of its fills (their clip cut to the shape). It is below what the roll asks for
    its own frame, so between the two the roll still gets to say why it paints no notes. */
constexpr std::size_t roomForAWindowFrame = std::size_t { 32 } << 20;
/** How long a refused frame waits before it is painted again. */
constexpr int retryAfterMs = 500;

/** Whether `bytes` of address space are free now (or, while a test says so, fit what it left). */
bool roomLeftFor (std::size_t bytes) noexcept;
/** A test stands for a machine near its limit: every probe answers as if only `bytes` were free
    (0: the probe asks the system again). Between two frames' sizes, it refuses the larger only. */
void leaveOnlyForTesting (std::size_t bytes) noexcept;

/** Asks `component` to paint again after retryAfterMs (nothing once it is gone). */
void repaintLater (juce::Component& component) noexcept;
/** Asks every window on the desktop to paint again after retryAfterMs; one such ask is pending at
    a time, however many frames were refused meanwhile. */
void repaintWindowsLater() noexcept;
} // namespace frameRoom
} // namespace glimmerkey::uikit
