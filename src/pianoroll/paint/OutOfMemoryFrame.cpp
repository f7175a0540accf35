#include "pianoroll/paint/OutOfMemoryFrame.h"

#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "prefs/ThemeStore.h"
#include "uikit/PlainOutOfMemoryFrame.h"

#include <new>

namespace glimmerkey::pianoroll::outOfMemoryFrame
{
void paintInstead (juce::Graphics& g, const RollContext& context, juce::Component& roll) noexcept
{
    const auto* themes = context.services.themes;
    try
    {
        // The banner goes on saying it once a frame paints again.
        context.state.panels.warning.show (fixedwarnings::outOfMemory);
        uikit::plainOutOfMemoryFrame::paint (g, roll.getLocalBounds(), themes != nullptr ? themes->background() : juce::Colours::black,
                                             themes != nullptr ? themes->textPrimary() : juce::Colours::white,
                                             juce::String (fixedwarnings::outOfMemory.title) + "\n" + fixedwarnings::outOfMemory.detail);
    }
    catch (const std::bad_alloc&)
    {
        // Even the words did not fit: what the frame drew before stays.
    }
    uikit::frameRoom::repaintLater (roll);
}

namespace
{
/** The roll's ear for the window's refused frames (one of the roll's folder states). */
class RefusedFrameWarning : private uikit::frameRoom::RefusedFrameListener
{
public:
    RefusedFrameWarning() { uikit::frameRoom::addRefusedFrameListener (*this); }
    ~RefusedFrameWarning() override { uikit::frameRoom::removeRefusedFrameListener (*this); }
    const RollContext* context = nullptr;

private:
    void windowFrameRefused() override
    {
        if (context != nullptr)
            context->state.panels.warning.show (fixedwarnings::outOfMemory);
    }
};
} // namespace

void warnOfRefusedWindowFrames (const RollContext& context)
{
    context.registries.folderStates.get<RefusedFrameWarning>().context = &context;
}
} // namespace glimmerkey::pianoroll::outOfMemoryFrame
