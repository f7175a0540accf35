#pragma once

#include <cstddef>

namespace glimmerkey::uikit
{
/** Whether a window's frame may paint at all. JUCE's renderer takes the scratch of every fill
    (edge tables, gradient tables) with an unchecked malloc, and one it cannot have is written
    through and ends the app. The roll and the playlist ask for room before their own frames, but
    any other part of a window (a dialog over the roll, a panel, the header) paints through the
    same renderer; near the address-space limit the window's renderer draws nothing instead, so
    the window keeps what it showed last, and the window is painted again a little later. */
namespace windowFrameRoom
{
/** The address space a window frame must find free: a component drawn see-through paints into
    a layer as big as the frame's clip (a full-HD window at 150 % takes some 19 MB), beside the
    small tables of its fills (their clip cut to the shape). It is below what the roll asks for
    its own frame, so between the two the roll still gets to say why it paints no notes. */
constexpr std::size_t roomForAWindowFrame = std::size_t { 32 } << 20;
/** How long a refused frame waits before the windows are painted again. */
constexpr int retryAfterMs = 500;

/** Whether there is room for a window frame now (roomForAWindowFrame, or what a test asks for). */
bool roomLeft() noexcept;
/** A test asks for this much room instead (0: roomForAWindowFrame again), to stand for a machine
    near its limit. */
void askForRoomForTesting (std::size_t bytes) noexcept;
/** Asks every window on the desktop to paint again after retryAfterMs; one such ask is pending at
    a time, however many frames were refused meanwhile. */
void repaintWindowsLater() noexcept;
} // namespace windowFrameRoom
} // namespace glimmerkey::uikit
