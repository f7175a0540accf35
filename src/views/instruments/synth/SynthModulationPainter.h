#pragma once

#include "views/instruments/synth/SynthPanelPainter.h"
#include "views/instruments/synth/SynthPanelState.h"

namespace glimmerkey::instruments
{
class BuiltInSynthControls;
}

namespace glimmerkey::views
{
/** The synth panel's MODULATION card (macros with their grips, the PRESSURE, SLIDE, PAN and
    VELOCITY pads, glide) and the overlays drawn over the whole panel: the rings of the knobs the
    lit source reaches, and while a grip is dragged the candidate knobs and the cable. */
struct SynthModulationPainter
{
    /** Pads by the number a pad drag uses. */
    enum Pad
    {
        pressure = 0,
        slide,
        pan,
        velocity
    };

    /** The MODULATION card, or its chrome (card, title, labels, rules, the pads' boxes) or the
        values over it. */
    static void drawCard (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state,
                          SynthPanelPainter::Parts parts = SynthPanelPainter::Parts::all);
    /** Over the card: the pads' dots of the sounding notes and the pads' target lines. */
    static void drawLiveDots (juce::Graphics& g, const instruments::BuiltInSynthControls& synth);
    static void drawOverlays (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, const SynthPanelState& state);

    /** A pad's response (0..1) at input t (0..1), from the engine's values now. */
    static double padResponse (const instruments::BuiltInSynthControls& synth, int pad, double t);
    /** The VELOCITY pad's target line: "NOT MAPPED", "-> CUTOFF", "-> 3 TARGETS". */
    static juce::String velocityTargetText (const instruments::BuiltInSynthControls& synth);
    /** The grip a dragged source's cable starts at. */
    static juce::Rectangle<float> gripOfSource (const SynthPanelState& state, int source);
};
} // namespace glimmerkey::views
