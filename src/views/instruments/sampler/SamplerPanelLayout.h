#pragma once

#include "views/instruments/sampler/SampleWaveformView.h"
#include "views/instruments/sampler/SamplerControls.h"

namespace glimmerkey::views
{
/** Where every control of the sampler panel lies, in its 960 x 600 design units, for the sampler
    and view as they are now: painters draw from it, press handlers query it. */
struct SamplerPanelLayout
{
    static constexpr float designWidth = 960.0f, designHeight = 600.0f;

    juce::Rectangle<float> load { 12, 9, 55, 24 }, gear { 922, 10, 22, 22 }, root { 281, 174, 68, 40 }, waveform { 10, 44, 940, 100 };
    std::array<juce::Rectangle<float>, 3> tabs;
    /** The FILTER on/off box and its (larger) hit area. */
    juce::Rectangle<float> filterBox, filterToggle;
    /** The waveform markers; all empty without a sample, or while files are dragged over. */
    SampleWaveformView::Markers markers;
    /** Knobs and selectors can be pressed (not while files are dragged over the panel). */
    bool controlsLive = true;

    static SamplerPanelLayout compute (const instruments::BuiltInSamplerControls* sampler, const SamplerPanelState& state);
    /** The knob or selector at design point `p`: knobs first, then selectors, each in drawing
        order; -1 for none. */
    int controlAt (juce::Point<float> p, bool knobs) const;
};
} // namespace glimmerkey::views
