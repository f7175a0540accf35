#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollSessions;
struct RollContext;

/** "Save as Chop Rhythm": the timing of the selected notes becomes a user rhythm of the chop
    generator, a small MIDI file in the rhythms folder named by the user. Nothing in the sketch
    changes. */
namespace chopRhythmSave
{
/** (start, end) of every selected note with a positive length, counted from the whole beat at
    or before the earliest start. */
std::vector<std::pair<double, double>> onsetsOfSelection (const RollContext& context);

/** The rhythm file a typed name gives (trimmed and made a legal file name), or none for a name
    that is empty once cleaned. */
juce::File rhythmFileFor (const juce::File& folder, const juce::String& typed);

/** Collects the onsets and asks for a name (then, for an existing rhythm, whether to replace
    it); nothing without a selected note of some length. */
void saveSelectionAsChopRhythm (RollSessions& sessions, const RollContext& context);

/** Writes the rhythm file; an open chop dialog lists it at once. A failure shows a message box. */
bool writeChopRhythm (RollSessions& sessions, const juce::File& file, const std::vector<std::pair<double, double>>& onsets);

/** The user rhythms folder ("Rhythms" in the program's data folder). */
juce::File rhythmsFolder();
} // namespace chopRhythmSave
} // namespace glimmerkey::pianoroll
