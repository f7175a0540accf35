#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::instruments
{
class BuiltInSamplerControls;
}

namespace glimmerkey::views
{
/** The sampler panel's knobs and selectors: where each lies, what it shows of the sampler, how a
    drag or wheel step moves it and what a click does. */
struct SamplerControls
{
    enum Id
    {
        loop = 2,
        octave = 3,
        semitone = 4,
        level = 5,
        interpolation = 6,
        attack = 10,
        hold = 11,
        decay = 12,
        sustain = 13,
        release = 14,
        filterPower = 20,
        filterType = 21,
        cutoff = 22,
        resonance = 23,
        filterMix = 24
    };

    struct Control
    {
        int id;
        const char* caption;
        bool knob;
        juce::Rectangle<float> box; ///< a selector's box, or a knob's region (centre x - 26, top, 52, 64)
        float centreX, top;         ///< a knob's centre x and row top
    };

    /** Every control in drawing order. */
    static const std::vector<Control>& table();
    /** `dim` is the colour of a control that is switched off (the skin's dim text). */
    static juce::Colour colour (const instruments::BuiltInSamplerControls& sampler, int id, juce::Colour dim);
    static juce::String valueText (const instruments::BuiltInSamplerControls& sampler, int id);
    /** The knob's arc 0..1. */
    static float arc (const instruments::BuiltInSamplerControls& sampler, int id);
    /** Moves a knob by a drag or wheel amount (upward positive), clamped to its range; false for
        an id that has no step (selectors). */
    static bool adjust (instruments::BuiltInSamplerControls& sampler, int id, float amount);
    /** A selector's click: the next loop mode, the other interpolation, the filter on or off, the
        next filter type. */
    static void click (instruments::BuiltInSamplerControls& sampler, int id);
    /** Level 0 dB, no transposition, the default envelope, the filter on at "LP 24" wide open, and
        Hermite interpolation; the sample, its root, loop and play ranges stay. */
    static void initialise (instruments::BuiltInSamplerControls& sampler);

    static juce::String formatSamplerTime (double seconds);
    static juce::String noteNameSharp (int note);
    static juce::String filterTypeName (int type);
    static juce::String loopModeName (int mode);
};
} // namespace glimmerkey::views
