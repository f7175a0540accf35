#pragma once

#include "views/mixer/FxMixerLayout.h"
#include "views/mixer/FxMixerScales.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the mixer shows, read from the chain, the generator and the instrument at one paint. */
struct FxMixerView
{
    struct Strip
    {
        bool occupied = false, bypass = false;
        juce::String name;
        float mix = 1.0f, gain = 1.0f;
    };
    std::array<Strip, 4> strips;
    bool generatorLoaded = false, generatorBypass = false, generatorActive = false, triggerMode = false;
    juce::String generatorName, instrumentName;
    float generatorGain = 1.0f, masterGain = 1.0f;
    fx_mixer_scales::Meter meter;
    int hoverZone = 0, hoverSlot = -1, dragMode = 1, dragSlot = -1;
    juce::Point<float> mouse { -1.0f, -1.0f };
    juce::String notice;
    /** 0 nothing lent, 1 lent but hidden (no synth), 2 lent and shown. */
    int lentState = 0;
    juce::Rectangle<float> learnButtonBounds;
    float glow = -1.0f;
    /** The skin's accent the mixer is painted in. */
    juce::Colour accent;
    /** The panel's height: the frame and its body reach its bottom edge. */
    float height = 0.0f;
};

/** Paints the mixer from its layout and view. */
namespace fx_mixer_painter
{
void paint (juce::Graphics& g, const FxMixerLayout& layout, const FxMixerView& view);
}
