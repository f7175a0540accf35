#pragma once

namespace glimmerkey::prefs
{
class Preferences;
}
namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
class RollNotes;
struct RollState;

/** Whether a note sounds at a beat for the root search: [start, end), or (start, end] at the end
    of the note being tuned (`atEnd`), each with a 1e-9 tolerance. */
bool soundsAtRootBeat (const model::NoteData& note, double beat, bool atEnd) noexcept;

/** The sketch's root source (1 the key root, 0 the notes played), or the preference's while the
    sketch has none; 0 without either. */
int tuningRootSource (const RollState& state, const prefs::Preferences* preferences) noexcept;

/** The pitch class of the chosen key when the snap tuning's root follows it (the root source
    setting is the key and a key is chosen), else -1. */
int chosenTuningRoot (const RollState& state, const prefs::Preferences& preferences);

/** The grid degree of the snap tuning's root at a beat: 0 without a tuning or for one without a
    root, the chosen key's degree, else the degree of the lowest note (other than `excludeId`)
    sounding there; -1 when none sounds. */
int tuningRootDegreeAt (const RollState& state, const prefs::Preferences& preferences, const RollNotes& notes,
                        double beat, int excludeId, bool atEnd);
} // namespace glimmerkey::pianoroll
