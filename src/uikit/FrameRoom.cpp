#include "uikit/FrameRoom.h"

#include "platform/AddressSpaceProbe.h"

#include <atomic>
#include <new>

namespace glimmerkey::uikit::frameRoom
{
namespace
{
std::atomic<std::size_t> roomLeftForTesting { 0 };
std::atomic<bool> windowsRepaintPending { false };

void repaintEveryWindow()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->getComponent().repaint();
}
} // namespace

bool roomLeftFor (std::size_t bytes) noexcept
{
    const auto left = roomLeftForTesting.load (std::memory_order_relaxed);
    if (left != 0)
        return bytes <= left;
    return platform::addressSpaceLeft (bytes);
}

void leaveOnlyForTesting (std::size_t bytes) noexcept
{
    roomLeftForTesting.store (bytes, std::memory_order_relaxed);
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
    if (windowsRepaintPending.exchange (true))
        return;
    try
    {
        juce::Timer::callAfterDelay (retryAfterMs, [] {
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
