#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::instruments
{
class BuiltInSynthControls;
}

namespace glimmerkey::views
{
/** The synth panel's 24 knobs, by index in drawing order: 0-5 OSCILLATOR (wave, octave, semitone,
    level, phase, phase randomness), 6-9 UNISON (voices, detune, blend, width), 10-14 ENVELOPE,
    15-18 FILTER (cutoff, resonance, drive, mix), 19-22 the macros and 23 glide. Every value is
    read from and written to the engine. */
namespace SynthKnobs
{
constexpr int count = 24;

/** The engine's stepped values when a knob drag begins: the stepped knobs move from them. */
struct DragStart
{
    int wave = 0, octave = 0, semitone = 0, voices = 1;
};

juce::String caption (int knob);
/** The caption where its room under the knob is too narrow for it at a readable size: the macro
    knobs, packed between their drag grips, write "M1" for "MACRO 1"; the others their caption. */
juce::String shortCaption (int knob);
/** How wide (design units) the caption of a knob may be drawn: the macros' end at their grips. */
float captionRoom (int knob);
/** 0..1: where the value arc ends. */
float arc (const instruments::BuiltInSynthControls& synth, int knob);
/** The value as the active knob writes it ("-8.0 dB", "250 ms", "1.0 kHz"). */
juce::String valueText (const instruments::BuiltInSynthControls& synth, int knob);
/** "0 ms" below 1 ms, whole milliseconds below 1 s, else seconds with two decimals. */
juce::String formatEnvelopeTime (double seconds);

DragStart captureDragStart (const instruments::BuiltInSynthControls& synth);
/** One drag step: `dy` units up since the last event, `total` units up since the press. */
void drag (instruments::BuiltInSynthControls& synth, int knob, float dy, float total, const DragStart& start);
/** What a double-click sets. */
void reset (instruments::BuiltInSynthControls& synth, int knob);

/** The built-in synth target a host macro drives for this knob (the processor's table: 0 cutoff,
    1 resonance, 2..5 the envelope, 6 detune, 7 level, 8..11 the macros, 12 glide), -1 for a knob
    no macro reaches. */
int macroTarget (int knob) noexcept;
/** The name a macro bound to the knob shows ("Cutoff", "Macro 2"); the caption for a knob no
    macro reaches. */
juce::String macroName (int knob);

/** The hover help of an item (knobs 0-23, the filter box 101, its type 102, the pads 106-109):
    title and text; both empty for an item without help. */
std::pair<juce::String, juce::String> help (int item);
} // namespace SynthKnobs
} // namespace glimmerkey::views
