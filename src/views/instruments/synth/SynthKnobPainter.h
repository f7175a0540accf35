#pragma once

#include "views/instruments/synth/SynthPanelState.h"

namespace glimmerkey::instruments
{
class BuiltInSynthControls;
}

namespace glimmerkey::views
{
/** One knob of the synth panel with the rings of the routes that modulate it. */
struct SynthKnobPainter
{
    static constexpr float startAngle = 3.926991f, endAngle = 8.63938f; ///< 7:30 to 4:30, clockwise from 12
    static constexpr float radiansPerDepth = 4.7123895f;

    /** Draws the knob centred 26 below `rowTop`, records its centre (its index is the number of
        knobs recorded before it), the ends of its route rings and the rings themselves for
        drawLiveRingDots. The value arc runs to `arc`
        (0..1); below 0 there is none. */
    static void draw (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, float cx, float rowTop, const juce::String& caption,
                      const juce::String& valueText, float arc);
    /** The same with the caption's room (design units, centred under the knob) and the shorter
        caption written where the readable caption would not fit that room. */
    static void draw (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, float cx, float rowTop,
                      const juce::String& caption, const juce::String& shortCaption, float captionRoom, const juce::String& valueText, float arc);
    /** The dots of the sounding notes on the route rings the last knob drawing recorded. */
    static void drawLiveRingDots (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, const SynthPanelState& state);
    /** The knob of index `knob` (its caption, value text and arc from the engine). */
    static void drawIndexed (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, float cx, float rowTop, int knob);
    /** The point at `angle` (clockwise from 12 o'clock) on a circle. */
    static juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle) noexcept;
};
} // namespace glimmerkey::views
