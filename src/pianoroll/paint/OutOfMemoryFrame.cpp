#include "pianoroll/paint/OutOfMemoryFrame.h"

#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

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
        g.resetToDefaultState();
        g.fillAll (themes != nullptr ? themes->background() : juce::Colours::black);
        g.setColour (themes != nullptr ? themes->textPrimary() : juce::Colours::white);
        // The app's own face, held with every glyph it needs from the start: the default face may
        // have left the font cache, and loading it again here, with no memory, ended the app
        // inside the font engine.
        g.setFont (uikit::uiFont (15.0f));
        const auto area = roll.getLocalBounds().reduced (20);
        g.drawFittedText (juce::String (fixedwarnings::outOfMemory.title) + "\n" + fixedwarnings::outOfMemory.detail, area,
                          juce::Justification::centred, 2);
    }
    catch (const std::bad_alloc&)
    {
        // Even the words did not fit: the background (or what the frame drew before) stays.
    }
    uikit::frameRoom::repaintLater (roll);
}
} // namespace glimmerkey::pianoroll::outOfMemoryFrame
