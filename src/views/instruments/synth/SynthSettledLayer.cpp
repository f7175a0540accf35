#include "views/instruments/synth/SynthSettledLayer.h"

#include "instruments/BuiltInSynthControls.h"
#include "prefs/Preferences.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/synth/SynthPanelPainter.h"

#include <cstring>

namespace glimmerkey::views
{
bool SynthSettledLayer::Key::operator== (const Key& other) const noexcept
{
    // The values compare bit for bit: a NaN setting is drawn the same each time and must not
    // count as a change.
    return width == other.width && height == other.height && pixelScale == other.pixelScale && uiScale == other.uiScale && table == other.table
           && values.size() == other.values.size()
           && (values.empty() || std::memcmp (values.data(), other.values.data(), values.size() * sizeof (double)) == 0);
}

SynthSettledLayer::Key SynthSettledLayer::keyFor (int width, int height, float pixelScale, const instruments::BuiltInSynthControls& synth, const SynthPanelState& state)
{
    Key k;
    k.width = width;
    k.height = height;
    k.pixelScale = pixelScale;
    // The layer's text comes from the UI fonts, sized by currentUiScale(): when it moves, redraw.
    k.uiScale = prefs::currentUiScale();
    k.table = synth.layerTable (0);

    const auto& p = synth.settings();
    const auto& a = p.layers[0];
    auto& v = k.values;
    v.reserve (128);
    // Every setting the cards, displays, knobs and pads show.
    for (double x : { (double) a.waveType.load(), (double) p.octave.load(), (double) p.semitone.load(), (double) p.levelDb.load(), p.phase.load(),
                      p.phaseRandom.load(), (double) a.unisonVoices.load(), a.unisonDetune.load(), a.unisonBlend.load(), a.unisonWidth.load(),
                      p.attack.load(), p.hold.load(), p.decay.load(), p.sustain.load(), p.release.load(), p.releaseCurve.load(),
                      (double) p.filterOn.load(), (double) p.filterType.load(), p.cutoff.load(), p.resonance.load(), p.drive.load(),
                      p.filterMix.load(), p.glide.load(), p.pan.load(), p.pressureToCutoff.load(), p.pressureCurve.load(),
                      p.slideToCutoff.load(), p.slideCurve.load(), p.velocityToCutoff.load(), p.velocityAmount.load(),
                      p.velocityCurve.load(), p.memberBendRange.load() })
        v.push_back (x);
    for (const auto& m : p.macros)
        v.push_back (m.load());
    // The routes: rings, handles and the VELOCITY pad's target line.
    v.push_back ((double) synth.modRoutes().size());
    for (const auto& route : synth.modRoutes())
        for (double x : { (double) route.source, (double) route.target, route.depth, (double) route.bipolar, (double) route.enabled })
            v.push_back (x);
    // The pointer and the gesture: hovered and dragged things are drawn lit.
    for (double x : { (double) state.mousePos.x, (double) state.mousePos.y, (double) state.draggedKnob, (double) state.activeRouteHandle,
                      (double) state.releaseHandleDragging, (double) state.dragSource, (double) state.hoverSource })
        v.push_back (x);
    return k;
}

void SynthSettledLayer::paintBackground (juce::Graphics& g, int width, int height)
{
    fillVerticalBands (g, juce::Rectangle<int> (width, height).toFloat(), juce::Colour (0xff0c1120), juce::Colour (0xff090d18));
}

void SynthSettledLayer::fitCanvas (juce::Graphics& g, int width, int height)
{
    g.addTransform (InstrumentCanvas::fit ((float) width, (float) height, SynthPanelState::designWidth, SynthPanelState::designHeight).transform());
}

void SynthSettledLayer::paintDirect (juce::Graphics& g, int width, int height, const instruments::BuiltInSynthControls& synth, SynthPanelState& state)
{
    paintBackground (g, width, height);
    juce::Graphics::ScopedSaveState save (g);
    fitCanvas (g, width, height);
    SynthPanelPainter::paintSettled (g, synth, state);
}

void SynthSettledLayer::draw (juce::Graphics& g, int width, int height, const instruments::BuiltInSynthControls& synth, SynthPanelState& state)
{
    // As the framework's own component cache does: the images hold device pixels, so they are
    // drawn 1:1 however the window is scaled. They are opaque (the background covers them), and
    // an opaque image is copied onto the window rather than blended pixel by pixel.
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    auto wanted = keyFor (width, height, pixelScale, synth, state);
    const int w = juce::jmax (1, juce::roundToInt ((float) width * pixelScale)), h = juce::jmax (1, juce::roundToInt ((float) height * pixelScale));
    const auto toWindow = juce::AffineTransform::scale (1.0f / pixelScale);
    // The chrome shows nothing of the synth: it is drawn once per size.
    if (! chrome.isValid() || chrome.getWidth() != w || chrome.getHeight() != h || chromePixelScale != pixelScale || chromeUiScale != wanted.uiScale)
    {
        chrome = juce::Image (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
        chromePixelScale = pixelScale;
        chromeUiScale = wanted.uiScale;
        juce::Graphics cg (chrome);
        cg.addTransform (juce::AffineTransform::scale (pixelScale));
        paintBackground (cg, width, height);
        fitCanvas (cg, width, height);
        SynthPanelPainter::paintSettled (cg, synth, state, SynthPanelPainter::Parts::chrome);
        image = {};
    }
    const bool changed = wanted != key;
    if (image.isValid() && ! changed)
    {
        changedLastFrame = false;
        g.drawImageTransformed (image, toWindow);
        return;
    }
    if (changed && changedLastFrame)
    {
        // It changes frame after frame (a knob being turned): the values go straight over the
        // chrome, and the layer is kept again once it holds still.
        key = std::move (wanted);
        image = {};
        g.drawImageTransformed (chrome, toWindow);
        juce::Graphics::ScopedSaveState save (g);
        fitCanvas (g, width, height);
        SynthPanelPainter::paintSettled (g, synth, state, SynthPanelPainter::Parts::values);
        ++renders;
        return;
    }
    changedLastFrame = changed;
    key = std::move (wanted);
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h)
        image = juce::Image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData from (chrome, juce::Image::BitmapData::readOnly), to (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (w * from.pixelStride));
    }
    {
        juce::Graphics ig (image);
        ig.addTransform (juce::AffineTransform::scale (pixelScale));
        fitCanvas (ig, width, height);
        SynthPanelPainter::paintSettled (ig, synth, state, SynthPanelPainter::Parts::values);
    }
    ++renders;
    g.drawImageTransformed (image, toWindow);
}
} // namespace glimmerkey::views
