#pragma once

#include "views/instruments/sampler/SamplerPanelLayout.h"

namespace glimmerkey::views
{
/** What a press on the sampler panel asks of the component around it. */
struct SamplerPanelActions
{
    virtual ~SamplerPanelActions() = default;
    virtual void instrumentTab (int tab) = 0; ///< 0 SYNTH, 2 SF LOADER
    virtual void chooseSampleFile() = 0;      ///< the "Load Sample" chooser
    virtual void showGearMenu() = 0;
    virtual void showRootMenu() = 0;
};

/** The sampler panel's presses, drags, wheel and loads, in design units; each returns whether the
    panel should repaint. */
struct SamplerPanelInput
{
    static bool press (instruments::BuiltInSamplerControls* sampler, SamplerPanelState& state, const SamplerPanelLayout& layout, juce::Point<float> p,
                       SamplerPanelActions& actions);
    static bool drag (instruments::BuiltInSamplerControls* sampler, SamplerPanelState& state, const SamplerPanelLayout& layout, juce::Point<float> p, bool shift);
    static void release (SamplerPanelState& state);
    static bool wheel (instruments::BuiltInSamplerControls* sampler, SamplerPanelState& state, const SamplerPanelLayout& layout, juce::Point<float> p, float deltaY);
    /** Loads a sample; a refusal sets the state's status to "Could not load: " and the reason. */
    static void loadFile (instruments::BuiltInSamplerControls* sampler, SamplerPanelState& state, const juce::File& file);
    /** A file the panel takes by drag and drop: .wav, .aif, .aiff, .flac, .ogg or .mp3 in any case. */
    static bool isSampleFile (const juce::String& path);
};
} // namespace glimmerkey::views
