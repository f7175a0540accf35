#pragma once

#include "views/instruments/synth/SynthPanelState.h"

namespace glimmerkey::instruments
{
class BuiltInSynthControls;
}

namespace glimmerkey::views
{
/** The four display boxes of the synth panel, each drawn inside its box (design units): what the
    sound does rather than a number. */
namespace SynthDisplays
{
/** Layer A's table (frame 0, mip level 3) with its zero line and the start-phase marker. */
void drawWaveform (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, juce::Rectangle<float> box);
/** One bar per unison voice at its detune position, height by the blend's gain; stereo dots. */
void drawUnison (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, juce::Rectangle<float> box);
/** The amp envelope with its release-curve handle; records the release area and handle in
    `state`. */
void drawEnvelopeGraph (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, juce::Rectangle<float> box, SynthPanelState& state);
/** Over the envelope graph in the same box: the newest voice's position and the stage letters
    under the graph (drawn after the position, which may reach into them). */
void drawEnvelopePlayPosition (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, juce::Rectangle<float> box);
/** The filter's response from its settings. */
void drawFilterResponse (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, juce::Rectangle<float> box);
/** Over the response in the same box: one curve per sounding note whose cutoff has moved, then
    the 0 dB line and the cutoff line. `kept` holds the curves drawn last time, reused for notes
    whose cutoff is the same. */
void drawFilterVoiceCurves (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, juce::Rectangle<float> box, std::vector<KeptCurve>& kept);
/** The response across `inner` on a log axis from 20 Hz, -24..18 dB, one point per unit. */
juce::Path buildFilterResponsePath (juce::Rectangle<float> inner, int type, double cutoff, double resonance, double mix);
/** The unison position of voice i of n, -1..1 (positive ones x 0.97). */
double unisonSpreadPosition (int i, int n) noexcept;
} // namespace SynthDisplays
} // namespace glimmerkey::views
