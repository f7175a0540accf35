/*
 * Defines what each knob number means: its caption, arc position, value text, drag behaviour,
 * reset value, help and macro target. The functions are parallel switches over the numbers 0 to
 * 23, so adding or renumbering a knob means changing all of them alike. Readings come from the
 * synth's settings and getters, and changes go back through its setters. For a drag,
 * captureDragStart is called first and its result is handed to every drag call until the knob is
 * released. Settings that belong to a layer are read and written on layer 0.
 */
#include "views/instruments/synth/SynthKnobs.h"

#include "instruments/BuiltInSynthControls.h"

#include <cmath>

namespace glimmerkey::views::SynthKnobs
{
namespace
{
// Zero counts as positive and reads "+0".
juce::String signedNumber (int n) { return n >= 0 ? "+" + juce::String (n) : juce::String (n); }
// Cuts off rather than rounds, so 0.759 reads 75%.
juce::String percent (double v) { return juce::String ((int) (v * 100.0)) + "%"; }
// A square-root scale over 0 to 32 s, which gives short times more of the track: 0.5 s stands at
// 0.125 and 8 s at 0.5. Negative times count as zero.
float timeArc (double seconds) { return (float) std::sqrt (juce::jmax (0.0, seconds) / 32.0); }
} // namespace

juce::String caption (int knob)
{
    // The position in this list is the knob number, so the order has to match the cases of the
    // switches below.
    static const char* const captions[] { "WAVE",   "OCT", "SEMI", "LEVEL", "PHASE", "RAND", "VOICES", "DETUNE",
                                          "BLEND",  "WIDTH", "ATK", "HOLD",  "DEC",   "SUS",  "REL",    "CUTOFF",
                                          "RES",    "DRIVE", "MIX" };
    if (knob >= 0 && knob < 19)
        return captions[knob];
    // Knobs 19 to 22 are the macros, shown to the user as 1 to 4.
    if (knob >= 19 && knob <= 22)
        return "MACRO " + juce::String (knob - 18);
    return knob == 23 ? "GLIDE" : "";
}

// Only the macros have a shorter form; the other knobs return their full caption.
juce::String shortCaption (int knob)
{
    return knob >= 19 && knob <= 22 ? "M" + juce::String (knob - 18) : caption (knob);
}

float captionRoom (int knob)
{
    // The macros stand 62 apart, each with its drag grip 26 to 38 right of its centre.
    return knob >= 19 && knob <= 22 ? 48.0f : 72.0f;
}

// Maps each setting linearly, by square root or by logarithm onto 0..1 for the painter. The scales
// are the knob's full range, so the limits used in drag have to agree with them. An unknown knob
// returns -1, which the painter shows without an arc.
float arc (const instruments::BuiltInSynthControls& synth, int knob)
{
    const auto& p = synth.settings();
    const auto& a = p.layers[0];
    switch (knob)
    {
        // Five shapes, 0 to 4, so the last one fills the arc.
        case 0: return (float) synth.waveShape() / 4.0f;
        // Octaves from -3 to 3 and semitones from -24 to 24 are shifted to start at zero, which
        // puts an untransposed oscillator at 0.5.
        case 1: return (float) (synth.octave() + 3) / 6.0f;
        case 2: return (float) (synth.semitone() + 24) / 48.0f;
        // Covers -60 to 6 dB. The reset level of -8 dB stands at 52 / 66, about 0.79.
        case 3: return (synth.getLevelDb() + 60.0f) / 66.0f;
        case 4: return (float) p.phase.load();
        case 5: return (float) p.phaseRandom.load();
        // One voice is an empty arc and seven a full one.
        case 6: return (float) (a.unisonVoices.load() - 1) / 6.0f;
        case 7: return (float) (a.unisonDetune.load() / 100.0);
        case 8: return (float) a.unisonBlend.load();
        case 9: return (float) a.unisonWidth.load();
        case 10: return timeArc (p.attack.load());
        case 11: return timeArc (p.hold.load());
        case 12: return timeArc (p.decay.load());
        case 13: return (float) p.sustain.load();
        case 14: return timeArc (p.release.load());
        // A logarithmic scale from 20 Hz to 20 kHz, the same as the filter display's axis: 632 Hz
        // is at 0.5. The inner limit keeps the logarithm defined for a cutoff of zero, and
        // anything under 20 Hz gives a negative arc.
        case 15: return (float) (std::log (juce::jmax (1.0, p.cutoff.load()) / 20.0) / std::log (1000.0));
        case 16: return (float) p.resonance.load();
        case 17: return (float) p.drive.load();
        case 18: return (float) p.filterMix.load();
        case 19: case 20: case 21: case 22: return (float) synth.getMacroValue (knob - 19);
        // A square root again, over 0 to 2 s: a glide of 0.5 s stands at 0.5.
        case 23: return (float) std::sqrt (juce::jmax (0.0, p.glide.load()) / 2.0);
        default: return -1.0f;
    }
}

// Whole milliseconds below one second, two decimals of a second from there: 0.25 reads "250 ms"
// and 1.5 reads "1.50 s". Anything under a millisecond, negative values included, reads "0 ms".
juce::String formatEnvelopeTime (double seconds)
{
    if (seconds < 0.001)
        return "0 ms";
    if (seconds < 1.0)
        return juce::String ((int) (seconds * 1000.0)) + " ms";
    return juce::String (seconds, 2) + " s";
}

// Writes the value as the user reads it, in the unit of the knob. The settings hold fractions,
// seconds and Hz, so most cases scale before they print. An unknown knob gives an empty text.
juce::String valueText (const instruments::BuiltInSynthControls& synth, int knob)
{
    const auto& p = synth.settings();
    const auto& a = p.layers[0];
    switch (knob)
    {
        case 0: return instruments::BuiltInSynthControls::waveShapeName (synth.waveShape());
        case 1: return signedNumber (synth.octave());
        case 2: return signedNumber (synth.semitone());
        case 3:
        {
            const float db = synth.getLevelDb();
            // The lowest decibel of the knob's range reads as silence rather than as a number.
            return db <= -59.0f ? juce::String ("-inf") : juce::String (db, 1) + " dB";
        }
        case 4: return juce::String ((int) (p.phase.load() * 360.0)) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
        case 5: return percent (p.phaseRandom.load());
        case 6: return juce::String (a.unisonVoices.load());
        case 7: return juce::String ((int) a.unisonDetune.load()) + " ct";
        case 8: return percent (a.unisonBlend.load());
        case 9: return percent (a.unisonWidth.load());
        case 10: return formatEnvelopeTime (p.attack.load());
        case 11: return formatEnvelopeTime (p.hold.load());
        case 12: return formatEnvelopeTime (p.decay.load());
        case 13: return percent (p.sustain.load());
        case 14: return formatEnvelopeTime (p.release.load());
        case 15:
        {
            const double hz = p.cutoff.load();
            // 2500 Hz reads "2.5 kHz", while 999.9 Hz is cut to "999 Hz" because the switch of
            // unit comes at exactly 1000.
            return hz >= 1000.0 ? juce::String (hz / 1000.0, 1) + " kHz" : juce::String ((int) hz) + " Hz";
        }
        case 16: return percent (p.resonance.load());
        case 17: return percent (p.drive.load());
        case 18: return percent (p.filterMix.load());
        // Macros are counted from 0 in the synth, so knob 19 is macro 0 there although its caption
        // says 1.
        case 19: case 20: case 21: case 22: return percent (synth.getMacroValue (knob - 19));
        case 23:
        {
            const double s = p.glide.load();
            return s < 0.001 ? juce::String ("Off") : juce::String ((int) (s * 1000.0)) + " ms";
        }
        default: return {};
    }
}

// Takes a snapshot of the four stepped settings, which drag needs to count from. The values are
// positional and must follow the field order of DragStart.
DragStart captureDragStart (const instruments::BuiltInSynthControls& synth)
{
    return { synth.waveShape(), synth.octave(), synth.semitone(), synth.settings().layers[0].unisonVoices.load() };
}

// `dy` is the movement since the last call and `total` the movement since the drag began.
// Continuous knobs add `dy` to the current value. Stepped knobs add whole steps of `total` to the
// start value, because a `dy` of a unit or two would be cut to zero steps each time and the knob
// would not move.
void drag (instruments::BuiltInSynthControls& synth, int knob, float dy, float total, const DragStart& start)
{
    const auto& p = synth.settings();
    const auto& a = p.layers[0];
    const double d = dy;
    // With 25 units a step, a total of 60 is 2 steps and -24 is none. Cutting toward zero leaves
    // almost a full step of play on either side of the start.
    const auto steps = [total] (float per) { return (int) (total / per); }; // truncates toward zero
    // The whole range takes 200 units of movement.
    const auto unit = [d] (double v) { return juce::jlimit (0.0, 1.0, v + d * 0.005); };
    // Moves by 2% of the current time per unit, so short times are set finely and long ones
    // quickly: 10 units take 1 s to 1.201 s. The small constant part is what lets a time of 0 grow
    // at all, since 2% of zero is zero.
    const auto time = [d] (double t) { return juce::jlimit (0.0, 32.0, t + d * t * 0.02 + d * 0.0001); };
    switch (knob)
    {
        // Wraps round in both directions. The remainder of a negative number is negative in C++,
        // hence the added 5: one step down from shape 0 gives -1, then 4.
        case 0: synth.setWave (((start.wave + steps (30.0f)) % 5 + 5) % 5, 0); break;
        case 1: synth.setOctave (start.octave + steps (25.0f)); break;
        case 2: synth.setSemitone (start.semitone + steps (12.0f)); break;
        // The limits are those of the arc, -60 to 6 dB, and a unit is worth 0.3 dB.
        case 3: synth.setLevelDb (juce::jlimit (-60.0, 6.0, (double) synth.getLevelDb() + d * 0.3)); break;
        case 4: synth.setPhase (juce::jlimit (0.0, 1.0, p.phase.load() + d * 0.003)); break;
        case 5: synth.setPhaseRandom (unit (p.phaseRandom.load())); break;
        case 6: synth.setUnisonVoices (0, start.voices + steps (25.0f)); break;
        case 7: synth.setUnisonDetune (0, juce::jlimit (0.0, 100.0, a.unisonDetune.load() + d * 0.5)); break;
        case 8: synth.setLayerBlend (0, unit (a.unisonBlend.load())); break;
        case 9: synth.setStereoWidth (0, unit (a.unisonWidth.load())); break;
        case 10: synth.setAttack (time (p.attack.load())); break;
        case 11: synth.setHold (time (p.hold.load())); break;
        case 12: synth.setDecay (time (p.decay.load())); break;
        case 13: synth.setSustain (unit (p.sustain.load())); break;
        case 14: synth.setRelease (time (p.release.load())); break;
        // Works on the logarithm, so a unit multiplies the cutoff by about 1.03 wherever it
        // stands, and 23 units double it. Adding Hz would crawl at the top and race at the bottom
        // of the range.
        case 15: synth.setFilterCutoff (std::exp (std::log (juce::jmax (1.0, p.cutoff.load())) + d * 0.03)); break;
        case 16: synth.setFilterResonance (p.resonance.load() + d * 0.005); break;
        case 17: synth.setFilterDrive (p.drive.load() + d * 0.005); break;
        case 18: synth.setFilterMix (unit (p.filterMix.load())); break;
        case 19: case 20: case 21: case 22: synth.setMacroValue (knob - 19, unit (synth.getMacroValue (knob - 19))); break;
        case 23: synth.setGlide (juce::jlimit (0.0, 2.0, p.glide.load() + d * 0.008)); break;
        default: break;
    }
}

// Sets a knob to its default, in the unit its setter takes: dB, cents, seconds, Hz or a fraction.
// Several defaults are not zero, such as full phase randomness, 25 cents of detune and a fully wet
// mix.
void reset (instruments::BuiltInSynthControls& synth, int knob)
{
    switch (knob)
    {
        case 0: synth.setWave (0, 0); break;
        case 1: synth.setOctave (0); break;
        case 2: synth.setSemitone (0); break;
        case 3: synth.setLevelDb (-8.0); break;
        case 4: synth.setPhase (0.0); break;
        case 5: synth.setPhaseRandom (1.0); break;
        case 6: synth.setUnisonVoices (0, 1); break;
        case 7: synth.setUnisonDetune (0, 25.0); break;
        case 8: synth.setLayerBlend (0, 0.75); break;
        case 9: synth.setStereoWidth (0, 1.0); break;
        case 10: synth.setAttack (0.005); break;
        case 11: synth.setHold (0.0); break;
        case 12: synth.setDecay (0.1); break;
        case 13: synth.setSustain (0.7); break;
        case 14: synth.setRelease (0.05); break;
        // The right end of the knob's arc.
        case 15: synth.setFilterCutoff (20000.0); break;
        case 16: synth.setFilterResonance (0.0); break;
        case 17: synth.setFilterDrive (0.0); break;
        case 18: synth.setFilterMix (1.0); break;
        case 19: case 20: case 21: case 22: synth.setMacroValue (knob - 19, 0.0); break;
        case 23: synth.setGlide (0.0); break;
        default: break;
    }
}

// Returns a title and a text. Items 0 to 23 are the knob numbers, while those from 101 up stand
// for other controls of the panel. An unknown item gives two empty strings.
std::pair<juce::String, juce::String> help (int item)
{
    switch (item)
    {
        case 0: return { "Wave", "Drag to cycle the oscillator shape - Sine, Saw, Triangle, Square, Pulse." };
        case 1: return { "Octave", "Transpose the oscillator in octaves." };
        case 2: return { "Semi", "Transpose in semitones, +/-24." };
        case 3: return { "Level", "Master output level, after the filter. High settings push the soft clipper; use DRIVE to saturate the filter. Double-click resets." };
        case 4: return { "Phase", "Where each note starts in the waveform cycle." };
        case 5: return { "Rand", "Phase randomness per note. 0 = every attack identical, 100 = free." };
        case 6: return { "Voices", "Unison - stacked copies of the oscillator, up to 7." };
        case 7: return { "Detune", "Spread of the outermost unison pair, in cents. The center voice stays in tune." };
        case 8: return { "Blend", "Center voice against the sides. Low = focused lead, high = full supersaw wash." };
        case 9: return { "Width", "Stereo spread of the unison pairs. 0 = mono." };
        case 10: return { "Attack", "Time to full level after note-on." };
        case 11: return { "Hold", "Time held at full level before the decay." };
        case 12: return { "Decay", "Time to fall from full level to sustain." };
        case 13: return { "Sustain", "Level held while the note is down." };
        case 14: return { "Release", "Fade-out time after note-off." };
        case 15: return { "Cutoff", "Filter frequency. Drawn Slide and Pressure curves push it open from here." };
        case 16: return { "Res", "Resonance - emphasis at the cutoff." };
        case 17: return { "Drive", "Saturation into the filter. Warmth at low settings, grit at high." };
        case 18: return { "Mix", "Filter dry/wet. Below 100% the raw oscillator blends back in." };
        case 19: case 20: case 21: case 22:
            // The title counts macros from 1 and the lane number follows 8 behind it: item 19 is
            // Macro 1 and Param 9, item 22 is Macro 4 and Param 12.
            return { "Macro " + juce::String (item - 18), "Drag the grip onto any knob to map it. Drawable in the expression lane as Param "
                                                              + juce::String (item - 18 + 8) + "." };
        case 23: return { "Porta", "Glide between keyboard notes. Drawn pitch curves are never affected." };
        case 101: return { "Filter", "Enable or bypass the filter for every voice." };
        case 102: return { "Filter Type", "Click the arrows: LP 12/24, HP, BP, Notch." };
        case 106: return { "Velocity curve", "Shapes velocity: in (soft-hard) -> out. No target of its own - route it with the grip, or right-click a knob, Modulate by Velocity." };
        case 107: return { "Pressure", "Per voice. End handle: depth. Drag mid-curve: bend the response. Dots = each note." };
        case 108: return { "Slide", "Per voice. End handle: depth. Drag mid-curve: bend the response." };
        case 109: return { "Pan", "Where each note's Pan lane lands - auto-wired per voice. Drag: base pan (up = R)." };
        default: return {};
    }
}
// Translates a knob number into a target number, a separate numbering that runs from 0 to 12
// without gaps. Knobs without a target give -1, which callers have to check before using it as an
// index.
int macroTarget (int knob) noexcept
{
    switch (knob)
    {
        case 3: return 7;
        case 7: return 6;
        case 10: return 2;
        case 12: return 3;
        case 13: return 4;
        case 14: return 5;
        case 15: return 0;
        case 16: return 1;
        // Macros can be targets themselves: knobs 19 to 22 become 8 to 11.
        case 19: case 20: case 21: case 22: return 8 + knob - 19;
        case 23: return 12;
        default: return -1;
    }
}

// Spells out the name of each knob that macroTarget accepts, so the two lists of cases belong
// together: knob 16 is "Resonance" here but "RES" as a caption. Any other knob falls back to its
// caption in capitals.
juce::String macroName (int knob)
{
    switch (knob)
    {
        case 3: return "Level";
        case 7: return "Detune";
        case 10: return "Attack";
        case 12: return "Decay";
        case 13: return "Sustain";
        case 14: return "Release";
        case 15: return "Cutoff";
        case 16: return "Resonance";
        case 19: case 20: case 21: case 22: return "Macro " + juce::String (knob - 18);
        case 23: return "Glide";
        default: return caption (knob);
    }
}
} // namespace glimmerkey::views::SynthKnobs
