/*
 * Ties the panel's control ids to the sampler's parameters in both directions: captions,
 * positions, colours, texts and arcs for painting, drag steps and clicks for input. Nothing here
 * caches a value, so the sampler holds the current settings and a repaint after a change reads
 * them afresh. The id numbers carry meaning, because colours are chosen by id range. The limits in
 * adjust() must also agree with the scaling in arc(), or a knob's arc would stop short of its ends
 * or run past them.
 */
#include "views/instruments/sampler/SamplerControls.h"

#include "instruments/BuiltInSamplerControls.h"

#include <cmath>

namespace glimmerkey::views
{
namespace
{
juce::String signedText (int v) { return v >= 0 ? "+" + juce::String (v) : juce::String (v); }
// The cast drops the fraction, so 0.999 reads 99%.
juce::String percentText (double v) { return juce::String ((int) (v * 100.0)) + "%"; }

SamplerControls::Control knobAt (int id, const char* caption, float cx, float top)
{
    return { id, caption, true, { cx - 26.0f, top, 52.0f, 64.0f }, cx, top };
}
SamplerControls::Control selectorAt (int id, const char* caption, float x, float y, float w, float h)
{
    return { id, caption, false, { x, y, w, h }, 0.0f, 0.0f };
}
} // namespace

const std::vector<SamplerControls::Control>& SamplerControls::table()
{
    // The order matters beyond drawing. The painter lays the envelope card just before the first
    // id from attack upward and the filter card just before the first from filterPower upward, so
    // a sample control listed later would end up on the wrong side of a card. Hit tests take the
    // first matching box.
    static const std::vector<Control> controls {
        selectorAt (loop, "LOOP", 351, 172, 72, 44),
        knobAt (octave, "OCT", 454, 172),
        knobAt (semitone, "SEMI", 516, 172),
        knobAt (level, "LEVEL", 578, 172),
        selectorAt (interpolation, "INTERP", 609, 172, 72, 44),
        knobAt (attack, "ATK", 135.5f, 404),
        knobAt (hold, "HOLD", 189.5f, 404),
        knobAt (decay, "DEC", 243.5f, 404),
        knobAt (sustain, "SUS", 297.5f, 404),
        knobAt (release, "REL", 351.5f, 404),
        selectorAt (filterPower, "POWER", 652.5f, 398, 60, 40),
        selectorAt (filterType, "TYPE", 720.5f, 398, 60, 40),
        knobAt (cutoff, "CUTOFF", 716.5f, 452),
        knobAt (resonance, "RESO", 656.5f, 452),
        knobAt (filterMix, "MIX", 776.5f, 452),
    };
    return controls;
}

juce::Colour SamplerControls::colour (const instruments::BuiltInSamplerControls& s, int id, juce::Colour dim)
{
    // The tests climb through the id ranges: 2 to 6 are sample controls, 10 to 14 the envelope,
    // and higher ids the filter. A new id must be numbered within its group to get the group's
    // colour.
    if (id <= interpolation)
        return juce::Colour (id == interpolation ? 0xfff59e0b : 0xff22c55e);
    if (id <= release)
        return juce::Colour (0xff38bdf8);
    if (id == filterPower && ! s.isFilterEnabled())
        return dim;
    return juce::Colour (0xffa78bfa);
}

juce::String SamplerControls::valueText (const instruments::BuiltInSamplerControls& s, int id)
{
    switch (id)
    {
        // With no sample loaded the mode is not queried and 0 stands in, which reads "1-Shot".
        case loop: return loopModeName (s.hasSample() ? s.loopMode() : 0);
        case octave: return signedText (s.getOctave());
        case semitone: return signedText (s.getSemitone());
        case level: return juce::String (s.getLevel(), 1) + "dB";
        case interpolation: return s.getInterpolation() == 0 ? "Linear" : "Hermite";
        case attack: return formatSamplerTime (s.getAttack());
        case hold: return formatSamplerTime (s.getHold());
        case decay: return formatSamplerTime (s.getDecay());
        case sustain: return percentText (s.getSustain());
        case release: return formatSamplerTime (s.getRelease());
        case filterPower: return s.isFilterEnabled() ? "ON" : "OFF";
        case filterType: return filterTypeName (s.getFilterType());
        case cutoff:
        {
            const double hz = s.getFilterCutoff();
            // 1500 Hz reads "1.5k"; below 1000 the fraction is dropped, so 999.9 reads "999Hz".
            return hz >= 1000.0 ? juce::String (hz / 1000.0, 1) + "k" : juce::String ((int) hz) + "Hz";
        }
        case resonance: return percentText (s.getFilterResonance());
        case filterMix: return percentText (s.getFilterMix());
        default: return {};
    }
}

float SamplerControls::arc (const instruments::BuiltInSamplerControls& s, int id)
{
    switch (id)
    {
        // Adding 3 moves -3..3 to 0..6, so no transposition gives 3 / 6 = 0.5. Semitone and level
        // are shifted the same way, which puts 0 dB at 60 / 72, about 0.83.
        case octave: return (float) (s.getOctave() + 3) / 6.0f;
        case semitone: return (float) (s.getSemitone() + 24) / 48.0f;
        case level: return (s.getLevel() + 60.0f) / 72.0f;
        case attack: return (float) (s.getAttack() / 5.0);
        case hold: return (float) (s.getHold() / 5.0);
        case decay: return (float) (s.getDecay() / 10.0);
        case sustain: return (float) s.getSustain();
        case release: return (float) (s.getRelease() / 10.0);
        // The range 20 to 20000 Hz is a factor of 1000, so the arc is logarithmic: 632 Hz lies
        // near 0.5. A cutoff below 20 Hz would give a negative arc.
        case cutoff: return (float) (std::log (s.getFilterCutoff() / 20.0) / std::log (1000.0));
        case resonance: return (float) s.getFilterResonance();
        case filterMix: return (float) s.getFilterMix();
        // Selectors have no arc, and -1 lies outside the 0..1 that knobs use.
        default: return -1.0f;
    }
}

bool SamplerControls::adjust (instruments::BuiltInSamplerControls& s, int id, float d)
{
    switch (id)
    {
        // Octave and semitone move in whole steps: an amount of 16 is two octaves here and four
        // semitones in the next case.
        case octave: s.setOctave (juce::jlimit (-3, 3, s.getOctave() + (int) (d / 8.0f))); return true;
        case semitone: s.setSemitone (juce::jlimit (-24, 24, s.getSemitone() + (int) (d / 4.0f))); return true;
        case level: s.setLevel (juce::jlimit (-60.0f, 12.0f, s.getLevel() + 0.15f * d)); return true;
        case attack: s.setAttack (juce::jlimit (0.0, 5.0, s.getAttack() + 0.002 * d)); return true;
        case hold: s.setHold (juce::jlimit (0.0, 5.0, s.getHold() + 0.002 * d)); return true;
        // Decay and release stop at 1 ms, while attack and hold may reach zero.
        case decay: s.setDecay (juce::jlimit (0.001, 10.0, s.getDecay() + 0.005 * d)); return true;
        case sustain: s.setSustain (juce::jlimit (0.0, 1.0, s.getSustain() + 0.005 * d)); return true;
        case release: s.setRelease (juce::jlimit (0.001, 10.0, s.getRelease() + 0.005 * d)); return true;
        // The step is proportional to the cutoff, to suit the logarithmic arc: an amount of 20
        // multiplies by 1.1, taking 100 Hz to 110 and 1000 to 1100. Below -200 the factor turns
        // negative, and the clamp then yields 20 Hz.
        case cutoff: s.setFilterCutoff (juce::jlimit (20.0, 20000.0, s.getFilterCutoff() * (1.0 + 0.005 * d))); return true;
        case resonance: s.setFilterResonance (juce::jlimit (0.0, 1.0, s.getFilterResonance() + 0.005 * d)); return true;
        case filterMix: s.setFilterMix (juce::jlimit (0.0, 1.0, s.getFilterMix() + 0.005 * d)); return true;
        default: return false;
    }
}

void SamplerControls::click (instruments::BuiltInSamplerControls& s, int id)
{
    switch (id)
    {
        case loop:
        {
            const int mode = s.hasSample() ? s.loopMode() : 0;
            // Cycles 0, 1, 2 and back to 0; a mode outside these also returns to 0.
            s.setLoopMode (mode == 0 ? 1 : mode == 1 ? 2 : 0);
            break;
        }
        case interpolation: s.setInterpolation (s.getInterpolation() == 0 ? 1 : 0); break;
        case filterPower: s.setFilterEnabled (! s.isFilterEnabled()); break;
        // The modulus must equal the number of names in filterTypeName(); type 9 wraps to 0.
        case filterType: s.setFilterType ((s.getFilterType() + 1) % 10); break;
        default: break;
    }
}

void SamplerControls::initialise (instruments::BuiltInSamplerControls& s)
{
    s.setLevel (0.0f);
    s.setOctave (0);
    s.setSemitone (0);
    s.setAttack (0.005);
    s.setHold (0.0);
    s.setDecay (0.1);
    s.setSustain (1.0);
    s.setRelease (0.05);
    s.setFilterEnabled (true);
    s.setFilterType (1);
    s.setFilterCutoff (20000.0);
    s.setFilterResonance (0.0);
    // Drive has no entry in table() and no case in adjust(), so it is reset here without a knob to
    // show it.
    s.setFilterDrive (0.0);
    s.setFilterMix (1.0);
    s.setInterpolation (1);
}

juce::String SamplerControls::formatSamplerTime (double t)
{
    if (t < 1.0)
    {
        // Up to six significant digits, no trailing zeros: 0.005 s reads 5ms, 0.0123 s 12.3ms.
        char text[32];
        std::snprintf (text, sizeof (text), "%g", t * 1000.0);
        return juce::String (text) + "ms";
    }
    // From one second on there are two fixed decimals: 1.5 reads "1.50s".
    return juce::String (t, 2) + "s";
}

juce::String SamplerControls::noteNameSharp (int n)
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Clamping first keeps the index valid, since a negative note would give a negative remainder.
    // Octaves count from 0, so note 60 is "C5" and 127 is "G10".
    n = juce::jlimit (0, 127, n);
    return juce::String (names[n % 12]) + juce::String (n / 12);
}

juce::String SamplerControls::filterTypeName (int type)
{
    static const char* const names[] { "LP 12", "LP 24", "HP 12", "BP 12", "Notch", "HP 24", "BP 24", "Peak", "Comb +", "Comb -" };
    // An unknown type reads "?", whereas loopModeName() returns an empty text for an unknown mode.
    return type >= 0 && type < 10 ? juce::String (names[type]) : juce::String ("?");
}

juce::String SamplerControls::loopModeName (int mode)
{
    static const char* const names[] { "1-Shot", "Loop", "Ping-Pong" };
    return mode >= 0 && mode < 3 ? juce::String (names[mode]) : juce::String();
}
} // namespace glimmerkey::views
