#pragma once

#include "views/instruments/sampler/SamplerPanelLayout.h"

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::views
{
/** Draws the sampler panel in design units (the caller applies the canvas transform): header,
    waveform strip, SAMPLE row, ENVELOPE and FILTER cards with their displays and controls. */
struct SamplerPanelPainter
{
    static void paint (juce::Graphics& g, const prefs::ThemeStore& themes, const instruments::BuiltInSamplerControls& sampler, const SamplerPanelLayout& layout,
                       const SamplerPanelState& state);
};
} // namespace glimmerkey::views
