#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll
{
/** The panels that float over the note grid (the stamp and the brush panels), as this frame drew
    them. The playhead and the scrub marks are drawn after them, and stay off them. Fixed room, so a
    frame never allocates for it. */
class FloatingPanels
{
public:
    /** Records a panel drawn; an empty rectangle (a hidden panel) is ignored. */
    void add (juce::Rectangle<int> panel) noexcept
    {
        if (panel.getWidth() > 0 && panel.getHeight() > 0 && count < (int) panels.size())
            panels[(size_t) count++] = panel;
    }
    /** Takes every recorded panel out of the context's clip. */
    void excludeFrom (juce::Graphics& g) const
    {
        for (int i = 0; i < count; ++i)
            g.excludeClipRegion (panels[(size_t) i]);
    }
    bool empty() const noexcept { return count == 0; }

private:
    std::array<juce::Rectangle<int>, 4> panels {};
    int count = 0;
};
} // namespace glimmerkey::pianoroll
