#pragma once

#include "views/instruments/sampler/SamplerPanelState.h"

#include <array>

namespace glimmerkey::instruments
{
class BuiltInSamplerControls;
struct SamplerZone;
} // namespace glimmerkey::instruments

namespace glimmerkey::views
{
/** The waveform strip of the sampler panel: the sample's first channel as a min/max outline, the
    play range, the loop and its crossfade, and five markers that set the sampler's play start and
    end, loop start and end and crossfade, with zoom by wheel and panning by dragging the
    background. The view range is the panel's own state. */
struct SampleWaveformView
{
    using Zone = instruments::SamplerZone;
    /** Play start, play end, loop start, loop end, crossfade handle; empty when not drawn. */
    using Markers = std::array<juce::Rectangle<float>, 5>;

    /** Where the markers of `zone` lie in `area` for the state's view (the ones a paint draws). */
    static Markers markers (const Zone& zone, juce::Rectangle<float> area, const SamplerPanelState& state);
    static void draw (juce::Graphics& g, juce::Rectangle<float> area, const Zone& zone, const SamplerPanelState& state,
                      juce::Colour accent);

    /** A press: a marker starts its drag, the background starts panning; false when neither. */
    static bool press (const Zone* zone, juce::Rectangle<float> area, SamplerPanelState& state, juce::Point<float> p);
    /** A drag step while panning or dragging a marker (Shift snaps play and loop markers to the
        nearest zero crossing); false when neither is under way. */
    static bool drag (instruments::BuiltInSamplerControls& sampler, juce::Rectangle<float> area, SamplerPanelState& state, juce::Point<float> p, bool snap);
    /** Zooms around the pointer: in (by 0.8) for a positive delta, out (by 1.25) otherwise. */
    static bool zoom (const Zone* zone, juce::Rectangle<float> area, SamplerPanelState& state, float px, float deltaY);

    /** Samples in view and the sample under design x. */
    static int visibleLength (const Zone& zone, const SamplerPanelState& state) noexcept;
    static int sampleAt (const Zone& zone, juce::Rectangle<float> area, const SamplerPanelState& state, float px) noexcept;
    /** The crossfade the sampler plays (0 unless it loops forward with room before the loop). */
    static int effectiveCrossfade (const Zone& zone) noexcept;
};
} // namespace glimmerkey::views
