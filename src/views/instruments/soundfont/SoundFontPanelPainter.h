#pragma once

#include "views/instruments/soundfont/SoundFontPanelLayout.h"

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::views
{
/** Draws the SoundFont panel in design units (the caller applies the canvas transform): header,
    preset list, SOUND knobs, PITCH and BENDS choices, notes and status, all from the player. */
struct SoundFontPanelPainter
{
    static void paint (juce::Graphics& g, const prefs::ThemeStore& themes, const instruments::SoundFontControls& player, const SoundFontPanelLayout& layout,
                       const SoundFontPanelState& state);

    /** The value 0..1 each knob shows (-1: no value arc, the bend being automatic). */
    static float knobValue (const instruments::SoundFontControls& player, int knob);
    /** The text a knob shows while it is active ("-6.0 dB", "40%", "12 st", "AUTO"). */
    static juce::String knobText (const instruments::SoundFontControls& player, int knob);
};
} // namespace glimmerkey::views
