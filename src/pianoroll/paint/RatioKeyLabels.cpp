/*
 * Works out the ratio text for the piano keys in three steps: whether ratios apply, which pitch
 * class they count from, and which degree a row's pitch is above that root. The root follows the
 * tuning's setting first, then the selection, then the playhead or edit cursor, with the key root
 * as the last resort.
 */
#include "pianoroll/paint/RatioKeyLabels.h"

#include "pianoroll/core/TuningRoot.h"

#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "theory/TuningApplication.h"
#include "theory/TuningDefinition.h"
#include "theory/TuningLabels.h"

namespace glimmerkey::pianoroll
{
namespace
{
int pitchClassOf (int pitch) noexcept
{
    // The second remainder keeps negative pitches in 0..11: -1 becomes 11.
    return ((pitch % 12) + 12) % 12;
}

bool starts (const model::NoteData& n, double beat) noexcept
{
    // The end is exclusive, so a note ending exactly at the beat no longer sounds there.
    return n.startBeat <= beat && beat < n.startBeat + n.lengthBeats;
}
} // namespace

bool ratioModeActive (const RollState& state) noexcept
{
    const auto& grid = state.grid;
    return grid.tuningSnap && grid.snapTuning != nullptr && grid.snapTuning->rootDependent;
}

int ratioRootPitchClass (const RollState& state, const RollNotes& notes, const prefs::Preferences* preferences)
{
    const int keyRoot = state.scale.root;
    if (tuningRootSource (state, preferences) == 1 && keyRoot >= 0)
        return pitchClassOf (keyRoot);
    const double offset = state.grid.snapTuning != nullptr
                              ? state.grid.snapTuning->referenceOffsetSemitones (state.grid.tuningReferenceHz)
                              : 0.0;
    const auto bassAt = [&] (double beat, int ownId) {
        theory::BassSearch bass;
        for (const auto& n : notes)
            bass.consider (n, beat, ownId, offset, false);
        return bass.pitchClass;
    };

    const auto& sel = state.selection;
    int id = sel.primaryId;
    if (id < 0 && ! sel.notes.empty())
        id = *sel.notes.begin();
    // An id that no longer matches a note falls through to the playhead or cursor.
    if (const auto* note = id >= 0 ? notes.findById (id) : nullptr)
    {
        for (const auto& other : notes)
            if (other.id != note->id && starts (other, note->startBeat))
                return bassAt (note->startBeat, note->id);
        return pitchClassOf (note->noteNumber);
    }

    const double playhead = state.transport.playheadBeat.load();
    const double beat = state.transport.playing.load() && playhead >= 0.0 ? playhead : state.marks.editCursorBeat;
    for (const auto& n : notes)
        if (starts (n, beat))
            return bassAt (beat, -1);
    return pitchClassOf (keyRoot);
}

juce::String ratioDegreeText (const theory::TuningDefinition& tuning, int pitch, int root)
{
    const int n = tuning.numIntervals;
    if (n <= 0)
        return {};
    // Adding n lifts a negative remainder: with n = 12, pitch 3 and root 7 give -4, then d = 8 and
    // k = 8.
    const int d = n + (pitch - root) % n; // the remainder truncates toward zero, as the degree count expects
    const int k = d % n;
    if ((int) tuning.degreeLabels.size() == n)
        return tuning.degreeLabels[(size_t) k];
    // Degrees without a stored offset are spaced evenly: degree 11 of 19 is about 694.7 cents.
    const double cents = k < (int) tuning.centOffsets.size() ? k * 100.0 + tuning.centOffsets[(size_t) k]
                                                             : k * 1200.0 / n;
    return theory::justRatioLabel (cents);
}

juce::String shortRatioLabel (const juce::String& rowName, const juce::String& ratio)
{
    // "F#-1" with "3/2" becomes "F# 3/2".
    return rowName.removeCharacters ("-0123456789") + " " + ratio;
}
} // namespace glimmerkey::pianoroll
