/*
 * Records how one colour is used while drawing still reaches the underlying renderer. A stack of
 * fill colours mirrors the graphics state: saving or opening a layer copies the top, setting a
 * fill replaces it, and restoring or closing a layer drops it. The path and rectangle fills
 * compare that top with the watched colour, then forward the call unchanged.
 */
#pragma once

#include "support/ForwardingRenderer.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::test
{
/** The software renderer, noting for every filled path of one colour its bounds on the image and
    the clip it was filled under, and counting the rectangles filled in that colour. */
class FillWatcher : public ForwardingRenderer
{
public:
    struct Fill
    {
        juce::Rectangle<float> shape;
        juce::Rectangle<int> clip;
    };

    FillWatcher (const juce::Image& image, juce::Colour watchedColour) : ForwardingRenderer (image), watched (watchedColour) {}

    std::vector<Fill> fills;
    int rectFills = 0;

    void saveState() override
    {
        colours.push_back (colours.back());
        ForwardingRenderer::saveState();
    }
    void restoreState() override
    {
        // The bottom entry is never popped, so colours.back() stays valid even after an unmatched
        // restore.
        if (colours.size() > 1)
            colours.pop_back();
        ForwardingRenderer::restoreState();
    }
    void beginTransparencyLayer (float opacity) override
    {
        // A layer has its own saved state, so a fill set inside it must not outlast it.
        colours.push_back (colours.back());
        ForwardingRenderer::beginTransparencyLayer (opacity);
    }
    void endTransparencyLayer() override
    {
        if (colours.size() > 1)
            colours.pop_back();
        ForwardingRenderer::endTransparencyLayer();
    }
    void setFill (const juce::FillType& f) override
    {
        // Gradients and images are stored as transparent black, so they match only if that is the
        // watched colour.
        colours.back() = f.isColour() ? f.colour : juce::Colour();
        ForwardingRenderer::setFill (f);
    }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        rectFills += colours.back() == watched ? 1 : 0;
        ForwardingRenderer::fillRect (r);
    }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        rectFills += colours.back() == watched ? 1 : 0;
        ForwardingRenderer::fillRect (r, replace);
    }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        if (colours.back() == watched)
            fills.push_back ({ p.getBoundsTransformed (t), getClipBounds() });
        ForwardingRenderer::fillPath (p, t);
    }

private:
    juce::Colour watched;
    std::vector<juce::Colour> colours { juce::Colour() };
};

} // namespace glimmerkey::test
