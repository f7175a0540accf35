#include "pianoroll/paint/OutOfMemoryFrame.h"

#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "platform/AddressSpaceProbe.h"
#include "prefs/ThemeStore.h"

#include <atomic>
#include <new>

namespace glimmerkey::pianoroll::outOfMemoryFrame
{
namespace
{
std::atomic<std::size_t> roomAskedForTesting { 0 };

void askAgainLater (juce::Component& roll)
{
    juce::Component::SafePointer<juce::Component> safe (&roll);
    juce::Timer::callAfterDelay (retryAfterMs, [safe] {
        if (auto* r = safe.getComponent())
            r->repaint();
    });
}
} // namespace

bool roomLeftForAFrame() noexcept
{
    const auto asked = roomAskedForTesting.load (std::memory_order_relaxed);
    return platform::addressSpaceLeft (asked != 0 ? asked : roomForAFrame);
}

void askForRoomForTesting (std::size_t bytes) noexcept
{
    roomAskedForTesting.store (bytes, std::memory_order_relaxed);
}

void paintInstead (juce::Graphics& g, const RollContext& context, juce::Component& roll) noexcept
{
    const auto* themes = context.services.themes;
    try
    {
        // The banner goes on saying it once a frame paints again.
        context.state.panels.warning.show (fixedwarnings::outOfMemory);
        g.resetToDefaultState();
        g.fillAll (themes != nullptr ? themes->background() : juce::Colours::black);
        g.setColour (themes != nullptr ? themes->textPrimary() : juce::Colours::white);
        g.setFont (15.0f);
        const auto area = roll.getLocalBounds().reduced (20);
        g.drawFittedText (juce::String (fixedwarnings::outOfMemory.title) + "\n" + fixedwarnings::outOfMemory.detail, area,
                          juce::Justification::centred, 2);
    }
    catch (const std::bad_alloc&)
    {
        // Even the words did not fit: the background (or what the frame drew before) stays.
    }
    try
    {
        askAgainLater (roll);
    }
    catch (const std::bad_alloc&)
    {
        // The roll's next tick or input repaints it instead.
    }
}
} // namespace glimmerkey::pianoroll::outOfMemoryFrame
