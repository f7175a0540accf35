#include "uikit/MenuSigns.h"

namespace glimmerkey::uikit::menusigns
{
SplitText splitLeadingSign (const juce::String& text)
{
    if (text[0] != target)
        return { 0, text };
    auto rest = text.substring (1);
    if (rest.startsWithChar (' '))
        rest = rest.substring (1);
    return { target, rest };
}

void draw (juce::Graphics& g, juce::juce_wchar sign, juce::Rectangle<float> box)
{
    if (sign != target)
        return;
    const float d = juce::jmin (box.getWidth(), box.getHeight());
    if (! (d > 0.0f))
        return;
    // A target: a ring round a bull's-eye, plain enough to read at a menu row's smallest size.
    const float stroke = juce::jmax (1.2f, d * 0.13f);
    const auto ring = box.withSizeKeepingCentre (d, d).reduced (stroke * 0.5f);
    g.drawEllipse (ring, stroke);
    g.fillEllipse (ring.withSizeKeepingCentre (d * 0.36f, d * 0.36f));
}
} // namespace glimmerkey::uikit::menusigns
