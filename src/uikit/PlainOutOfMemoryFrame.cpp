#include "uikit/PlainOutOfMemoryFrame.h"

#include "uikit/UiFonts.h"

#include <new>

namespace glimmerkey::uikit::plainOutOfMemoryFrame
{
void paint (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour background, juce::Colour text, const juce::String& words) noexcept
{
    try
    {
        g.resetToDefaultState();
        g.fillAll (background);
        g.setColour (text);
        // The app's own face, held with every glyph it needs from the start: the default face may
        // have left the font cache, and loading it again here, with no memory, ended the app
        // inside the font engine.
        g.setFont (uiFont (15.0f));
        g.drawFittedText (words, area.reduced (20), juce::Justification::centred, 2);
    }
    catch (const std::bad_alloc&)
    {
        // Even the words did not fit: the background (or what the frame drew before) stays.
    }
}
} // namespace glimmerkey::uikit::plainOutOfMemoryFrame
