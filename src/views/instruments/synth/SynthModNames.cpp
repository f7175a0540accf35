/*
 * Turns the numbers of modulation sources, targets and panel knobs into what the panel shows. The
 * functions are stateless lookups with a fallback, so an unlisted number still gives a defined
 * result. modTargetForKnob links a knob to a target number, which modTargetName can then spell
 * out.
 */
#include "views/instruments/synth/SynthModNames.h"

namespace glimmerkey::views
{
juce::String modSourceName (int source)
{
    switch (source)
    {
        case 0: case 1: case 2: case 3: return "Macro " + juce::String (source + 1);
        case 4: return "Velocity";
        case 5: return "Pressure";
        case 6: return "Slide";
        case 8: return "LFO";
        // Source 8 is the first LFO and carries no number, so 9 becomes 9 - 7 = "LFO 2" and 11
        // becomes "LFO 4".
        case 9: case 10: case 11: return "LFO " + juce::String (source - 7);
        // Routes from these two can only come from a restored state; they get their own names
        // rather than being shown as the filter envelope they are not.
        case 12: return "Amp Env";
        case 13: return "Pan";
        // Source 7 has no case of its own and lands here.
        default: return "Filter Env";
    }
}

juce::Colour modSourceColour (int source)
{
    if (source >= 0 && source <= 3)
        return juce::Colour (0xffec4899);
    switch (source)
    {
        case 4: return juce::Colour (0xffeab308);
        case 5: return juce::Colour (0xfff97316);
        case 6: return juce::Colour (0xff8b5cf6);
        default: return juce::Colour (0xff38bdf8);
    }
}

juce::String modTargetName (int target)
{
    // The position in the table is the target number, so the order must hold: knob 15 maps to
    // target 0, which reads "Cutoff".
    static const char* const names[] { "Cutoff",    "Resonance",   "Drive",      "Detune",     "Blend",       "Width",
                                       "Level",     "Filter Mix",  "WT Position", "B Position", "B Detune",    "A Level",
                                       "B Level",   "Sub Level",   "Noise Level", "A Pan",      "B Pan",       "Voice Pan",
                                       "Sub Pan",   "Noise Pan",   "B Blend",     "B Width",    "Pitch A",     "Pitch B" };
    return target >= 0 && target < 24 ? juce::String (names[target]) : juce::String ("Filter Mix");
}

int modTargetForKnob (int knob) noexcept
{
    switch (knob)
    {
        case 3: return 6;
        case 7: return 3;
        case 8: return 4;
        case 9: return 5;
        case 15: return 0;
        case 16: return 1;
        case 17: return 2;
        case 18: return 7;
        default: return -1;
    }
}
} // namespace glimmerkey::views
