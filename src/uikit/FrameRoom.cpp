/*
 * Works out in bytes what a paint may allocate, asks the platform whether that much address space
 * is left, and schedules new paints for refused frames. A caller sizes its frame with
 * roomForAWindowFrame and passes the result to roomLeftFor; after a refusal, windowFrameRefused
 * tells the listeners, then queues one delayed repaint of the windows. The test limit and the
 * pending flag are atomics, while the listener list has no lock and relies on the message thread.
 */
#include "uikit/FrameRoom.h"

#include "platform/AddressSpaceProbe.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

namespace glimmerkey::uikit::frameRoom
{
namespace
{
// Zero means no limit is set, so a test cannot stand for exactly zero bytes free; 1 is the
// tightest limit.
std::atomic<std::size_t> roomLeftForTesting { 0 };
std::atomic<bool> windowsRepaintPending { false };

/** JUCE's window image on X11 is 4 bytes a pixel, its sides rounded up to 32 pixels. */
std::size_t imageBytes (juce::Rectangle<int> area) noexcept
{
    // Adding 31 and clearing the low five bits rounds up: 33 gives 64, 32 stays 32, and a negative
    // side counts as 0.
    const auto side = [] (int n) { return (std::size_t) ((std::max (n, 0) + 31) & ~31); };
    return side (area.getWidth()) * side (area.getHeight()) * 4;
}

/** A JUCE edge table: 32 edges (65 ints) a line, and two lines more. */
std::size_t edgeTableBytes (int lines) noexcept
{
    return (std::size_t) (std::max (lines, 0) + 2) * 65 * sizeof (int);
}

juce::ListenerList<RefusedFrameListener>& refusedFrameListeners()
{
    static juce::ListenerList<RefusedFrameListener> listeners;
    return listeners;
}

void repaintEveryWindow()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->getComponent().repaint();
}
} // namespace

std::size_t roomForAWindowFrame (juce::Rectangle<int> image, juce::Rectangle<int> clip) noexcept
{
    // A 100x100 image with a 10x10 clip: 128 * 128 * 4 = 65536, plus 400 for the layer, plus two
    // tables of 12 * 65 * 4 = 3120, is 72176 bytes.
    return imageBytes (image) + (std::size_t) std::max (clip.getWidth(), 0) * (std::size_t) std::max (clip.getHeight(), 0) * 4
           + 2 * edgeTableBytes (clip.getHeight());
}

bool roomLeftFor (std::size_t bytes) noexcept
{
    platform::keepAddressSpaceForPaints (bytes);
    const auto left = roomLeftForTesting.load (std::memory_order_relaxed);
    if (left != 0)
        return bytes <= left;
    return platform::addressSpaceLeft (bytes);
}

void leaveOnlyForTesting (std::size_t bytes) noexcept
{
    roomLeftForTesting.store (bytes, std::memory_order_relaxed);
}

void keepRoomForTheScreen() noexcept
{
    juce::Rectangle<int> largest;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto pixels = (display.totalArea.toDouble() * display.scale).getSmallestIntegerContainer().withZeroOrigin();
        // Areas are compared in 64 bits so that large displays cannot overflow an int.
        if ((std::int64_t) pixels.getWidth() * pixels.getHeight() > (std::int64_t) largest.getWidth() * largest.getHeight())
            largest = pixels;
    }
    platform::keepAddressSpaceForPaints (roomForAWindowFrame (largest, largest));
}

void addRefusedFrameListener (RefusedFrameListener& listener)
{
    refusedFrameListeners().add (&listener);
}

void removeRefusedFrameListener (RefusedFrameListener& listener)
{
    refusedFrameListeners().remove (&listener);
}

void windowFrameRefused() noexcept
{
    try
    {
        refusedFrameListeners().call ([] (RefusedFrameListener& l) { l.windowFrameRefused(); });
    }
    catch (const std::bad_alloc&)
    {
        // A listener that could not say why says it at the frame with room.
    }
    // Outside the try block, so the repaint is asked for even when a listener ran out of memory.
    repaintWindowsLater();
}

void repaintLater (juce::Component& component) noexcept
{
    try
    {
        juce::Component::SafePointer<juce::Component> safe (&component);
        juce::Timer::callAfterDelay (retryAfterMs, [safe] {
            if (auto* c = safe.getComponent())
                c->repaint();
        });
    }
    catch (const std::bad_alloc&)
    {
        // The component's next tick or input repaints it instead.
    }
}

void repaintWindowsLater() noexcept
{
    // exchange returns the old value, so only the caller that turns the flag from false to true
    // starts a timer.
    if (windowsRepaintPending.exchange (true))
        return;
    try
    {
        juce::Timer::callAfterDelay (retryAfterMs, [] {
            // Cleared before the repaints, so a frame refused after this can start a new wait.
            windowsRepaintPending = false;
            repaintEveryWindow();
        });
    }
    catch (const std::bad_alloc&)
    {
        // The next input or change repaints instead; a later refused frame asks again.
        windowsRepaintPending = false;
    }
}
} // namespace glimmerkey::uikit::frameRoom
