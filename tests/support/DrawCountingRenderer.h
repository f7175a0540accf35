#pragma once

#include "support/ForwardingRenderer.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::test
{
/** JUCE's software renderer, counting the paths (fills and strokes), rectangles and pictures it is
    asked to draw: what a paint test or benchmark bounds when a frame must not grow with the notes. */
class DrawCountingRenderer : public ForwardingRenderer
{
public:
    using ForwardingRenderer::ForwardingRenderer;

    int paths = 0, rects = 0, images = 0;

    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        ++rects;
        ForwardingRenderer::fillRect (r, replace);
    }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        ++rects;
        ForwardingRenderer::fillRect (r);
    }
    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        ++paths;
        ForwardingRenderer::fillPath (path, t);
    }
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        ++images;
        ForwardingRenderer::drawImage (image, t);
    }
};
} // namespace glimmerkey::test
