#pragma once

#include "views/instruments/synth/SynthPanelState.h"

#include <functional>

namespace glimmerkey::instruments
{
class BuiltInSynthControls;
}

namespace glimmerkey::views
{
/** Draws the synth panel in design units (the caller fits the 960 x 756 canvas into the component
    and fills the background): tabs, settings button, the four section cards, the MODULATION card,
    the footer, the modulation overlays and the hover help. Records in `state` the geometry the
    presses hit-test until the next paint. */
struct SynthPanelPainter
{
    /** The settled layer's two parts: the chrome, which shows nothing of the synth and never
        changes at one size (cards, their titles and outlines, the displays' boxes, the
        modulation card's labels and rules), and the values drawn over it. */
    enum class Parts
    {
        all,
        chrome,
        values
    };

    static void paint (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state);
    /** What stays put while no setting, route, pointer position or gesture changes: everything
        but the live layer (or one of its parts). Records the geometry in `state`. */
    static void paintSettled (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, Parts parts = Parts::all);
    /** What moves with the sounding notes and the clock, over the settled layer: the notes' dots
        on rings and pads, the envelope's play position, the per-note filter curves, the
        overlays and the hover help. Reads the geometry the settled layer recorded; keeps the
        per-note filter curves for the next frame. */
    static void paintLive (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state);

    /** A section card at (left, top) of `width`; `content` draws from the content top (card top
        + 28) and returns the height it used. Returns that height + 34. */
    static float drawSection (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, const juce::String& title, float top, float left,
                              float width, const std::function<float (float contentTop)>& content, float minHeight, Parts parts = Parts::all);
    /** The name of a filter type: "LP 12" .. "Comb -", "?" for any other. */
    static juce::String filterTypeName (int type);
};
} // namespace glimmerkey::views
