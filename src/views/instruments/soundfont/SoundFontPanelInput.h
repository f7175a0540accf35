#pragma once

#include "views/instruments/soundfont/SoundFontPanelLayout.h"

namespace glimmerkey::views
{
/** What a press on the SoundFont panel asks of the component around it. */
struct SoundFontPanelActions
{
    virtual ~SoundFontPanelActions() = default;
    virtual void instrumentTab (int tab) = 0; ///< 0 SYNTH, 1 SAMPLER
    virtual void chooseFontFile() = 0;        ///< the "Load SoundFont" chooser
    virtual void showGearMenu() = 0;
};

/** The SoundFont panel's presses, drags, wheel, menu choices and loads, in design units, on the
    player and the panel's state. Each returns whether the panel should repaint. */
struct SoundFontPanelInput
{
    enum MenuChoice
    {
        resetControls = 1,
        unloadFont = 2
    };

    static bool press (instruments::SoundFontControls* player, SoundFontPanelState& state, const SoundFontPanelLayout& layout, juce::Point<float> p,
                       SoundFontPanelActions& actions);
    static bool drag (instruments::SoundFontControls* player, SoundFontPanelState& state, const SoundFontPanelLayout& layout, juce::Point<float> p);
    static bool release (SoundFontPanelState& state);
    /** Three rows up for a positive vertical delta, three down otherwise; only over the list of a
        loaded font. */
    static bool wheel (SoundFontPanelState& state, const SoundFontPanelLayout& layout, juce::Point<float> p, float deltaY);
    static void applyMenuChoice (instruments::SoundFontControls& player, int choice);
    /** The smoothness (crossfade time) for a pointer at design x on the slider. */
    static bool setSmoothnessFromX (instruments::SoundFontControls* player, const SoundFontPanelLayout& layout, float x);
    /** Loads a font; a refusal sets the state's status to "Could not load: " and the reason. */
    static void loadFile (instruments::SoundFontControls* player, SoundFontPanelState& state, const juce::File& file);
    /** A file the panel takes by drag and drop: extension .sf2 in any case. */
    static bool isFontFile (const juce::String& path);
};
} // namespace glimmerkey::views
