#pragma once

#include "views/instruments/synth/SynthPanelState.h"

#include <memory>
#include <vector>

namespace glimmerkey::instruments
{
class BuiltInSynthControls;
}
namespace glimmerkey::instruments
{
class Wavetable;
}

namespace glimmerkey::views
{
/** The synth panel's settled layer (background, cards, displays, knobs, rings and handles) kept as
    an image at the screen's pixel scale, over a second image of its chrome, which is drawn once
    per size. While notes sound the panel repaints 30 times a second
    with only its live layer moving; the image is drawn again only when something it shows
    changes: the size or pixel scale, the UI scale, a setting or route the panel shows, the
    layer's wavetable, or the pointer and gesture state its hover looks depend on. While what it
    shows changes frame after frame (a knob being turned), the values are drawn straight over the
    chrome instead, and the layer is kept again once it holds still. */
class SynthSettledLayer
{
public:
    /** Draws the settled layer into `g` (the component's own graphics, before the canvas is
        fitted): from the kept image when it still shows `synth` and `state`, else drawn anew. */
    void draw (juce::Graphics& g, int width, int height, const instruments::BuiltInSynthControls& synth, SynthPanelState& state);
    /** Forgets the image; the next draw renders it. */
    void invalidate()
    {
        image = {};
        chrome = {};
    }
    /** How many times the image was rendered (for tests). */
    int renderCount() const noexcept { return renders; }

    /** Everything the settled layer's pixels depend on. */
    struct Key
    {
        int width = 0, height = 0;
        float pixelScale = 1.0f, uiScale = 1.0f;
        std::vector<double> values; ///< settings, routes and pointer state, in a fixed order
        std::shared_ptr<const glimmerkey::instruments::Wavetable> table; ///< held, so its address is not reused

        bool operator== (const Key& other) const noexcept;
        bool operator!= (const Key& other) const noexcept { return ! operator== (other); }
    };
    static Key keyFor (int width, int height, float pixelScale, const instruments::BuiltInSynthControls& synth, const SynthPanelState& state);

    /** The settled layer drawn straight into `g` as the kept image holds it: the background over
        the whole component, then the fitted canvas. */
    static void paintDirect (juce::Graphics& g, int width, int height, const instruments::BuiltInSynthControls& synth, SynthPanelState& state);

private:
    static void paintBackground (juce::Graphics& g, int width, int height);
    /** The 960 x 756 design canvas fitted into the component. */
    static void fitCanvas (juce::Graphics& g, int width, int height);

    juce::Image image;
    Key key;
    int renders = 0;
    /** The chrome alone (SynthPanelPainter::Parts::chrome) at the image's size and scales. */
    juce::Image chrome;
    float chromePixelScale = 0.0f, chromeUiScale = 0.0f;
    bool changedLastFrame = false;
};
} // namespace glimmerkey::views
