#pragma once

#include "uikit/ShapeBoxRenderer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::test
{
/** A Graphics over an image that paints as the window the roll sits in paints: through the app's
    window renderer (uikit::ShapeBoxRenderer over JUCE's software renderer), which fills each shape
    with the clip cut to the shape's own box. The pixels are those of a plain Graphics over the
    image; under the sanitizers a whole-roll paint no longer builds a roll-tall coverage table
    for every small shape. */
class WindowGraphics
{
public:
    explicit WindowGraphics (const juce::Image& image)
        : renderer (std::make_unique<uikit::ShapeBoxRenderer> (std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (image))),
          g (std::make_unique<juce::Graphics> (*renderer))
    {
    }
    ~WindowGraphics() { g.reset(); } // the Graphics goes before the renderer it paints through

    juce::Graphics& graphics() noexcept { return *g; }

private:
    std::unique_ptr<juce::LowLevelGraphicsContext> renderer;
    std::unique_ptr<juce::Graphics> g;
};

/** `component` (with its children) over `area` of it (empty: all of it), laid out as
    Component::createComponentSnapshot lays it out, painted through the window renderer. */
inline juce::Image paintAsWindow (juce::Component& component, juce::Rectangle<int> area = {}, float scale = 1.0f)
{
    const auto r = (area.isEmpty() ? component.getLocalBounds() : area).getIntersection (component.getLocalBounds());
    if (r.isEmpty())
        return {};
    const auto w = juce::roundToInt (scale * (float) r.getWidth());
    const auto h = juce::roundToInt (scale * (float) r.getHeight());
    juce::Image image (component.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, w, h, true);
    WindowGraphics painter (image);
    auto& g = painter.graphics();
    if (w != component.getWidth() || h != component.getHeight())
        g.addTransform (juce::AffineTransform::scale ((float) w / (float) r.getWidth(), (float) h / (float) r.getHeight()));
    g.setOrigin (-r.getPosition());
    component.paintEntireComponent (g, true);
    return image;
}
} // namespace glimmerkey::test
