/*
 * Tells whether a window frame has room to paint and, after a refusal, arms one delayed repaint of
 * all windows. The test override and the pending flag are atomics, so no lock is taken.
 */
#include "uikit/WindowFrameRoom.h"

#include "platform/AddressSpaceProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <new>

namespace glimmerkey::uikit::windowFrameRoom
{
namespace
{
std::atomic<std::size_t> roomAskedForTesting { 0 };
std::atomic<bool> repaintPending { false };

void repaintEveryWindow()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->getComponent().repaint();
}
} // namespace

bool roomLeft() noexcept
{
    const auto asked = roomAskedForTesting.load (std::memory_order_relaxed);
    return platform::addressSpaceLeft (asked != 0 ? asked : roomForAWindowFrame);
}

void askForRoomForTesting (std::size_t bytes) noexcept
{
    roomAskedForTesting.store (bytes, std::memory_order_relaxed);
}

void repaintWindowsLater() noexcept
{
    // exchange hands back the old value, so of several refused frames only the first arms a timer.
    if (repaintPending.exchange (true))
        return;
    try
    {
        juce::Timer::callAfterDelay (retryAfterMs, [] {
            // The flag falls before the repaints, so a frame refused during them can arm the next
            // timer.
            repaintPending = false;
            repaintEveryWindow();
        });
    }
    catch (const std::bad_alloc&)
    {
        // The next input or change repaints instead; a later refused frame asks again.
        repaintPending = false;
    }
}
} // namespace glimmerkey::uikit::windowFrameRoom
