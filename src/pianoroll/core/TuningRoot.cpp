/*
 * Finds the root that a root-dependent tuning is built on, as a degree of the equal-division grid.
 * A key chosen by the user is taken when the root source asks for it; otherwise the notes around
 * the given beat decide. Preferences supply the source only where the sketch has no setting of its
 * own.
 */
#include "pianoroll/core/TuningRoot.h"

#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "theory/GridDegrees.h"
#include "theory/TheoryMath.h"
#include "theory/TuningApplication.h"

#include <vector>

namespace glimmerkey::pianoroll
{
// A note from beat 1 to 2 counts at beat 2 but not at 1 with atEnd, and at 1 but not at 2 without
// it. The 1e-9 absorbs rounding in the sum.
bool soundsAtRootBeat (const model::NoteData& note, double beat, bool atEnd) noexcept
{
    const double end = note.startBeat + note.lengthBeats;
    return atEnd ? (note.startBeat + 1e-9 < beat && beat <= end + 1e-9)
                 : (note.startBeat - 1e-9 <= beat && beat < end - 1e-9);
}

int tuningRootSource (const RollState& state, const prefs::Preferences* preferences) noexcept
{
    // A negative mode means the sketch leaves the choice to the preferences.
    if (state.grid.tuningRootMode >= 0)
        return state.grid.tuningRootMode;
    return preferences != nullptr ? preferences->jiRootSource : 0;
}

int chosenTuningRoot (const RollState& state, const prefs::Preferences& preferences)
{
    // Without a chosen key the answer is -1, and the caller goes on to the notes.
    if (tuningRootSource (state, &preferences) != 1 || ! state.scale.keyChosen)
        return -1;
    return theory::pitchClassOf (state.scale.root);
}

int tuningRootDegreeAt (const RollState& state, const prefs::Preferences& preferences, const RollNotes& notes,
                        double beat, int excludeId, bool atEnd)
{
    const auto& grid = state.grid;
    const auto* tuning = grid.snapTuning.get();
    // Degree 0 is returned when the root has no effect on the tuning, so the notes are not walked
    // at all.
    if (tuning == nullptr || ! tuning->rootDependent)
        return 0;
    const theory::EdoGrid edo { juce::jmax (1, grid.edo), 60.0 };
    if (const int root = chosenTuningRoot (state, preferences); root >= 0)
        return edo.degreeOfPitchClass (root);
    bool sounding = false;
    for (const auto& note : notes)
        if (note.id != excludeId && soundsAtRootBeat (note, beat, atEnd))
        {
            sounding = true;
            break;
        }
    // -1 tells silence apart from degree 0. Leaving here also avoids building the vector when no
    // note sounds.
    if (! sounding)
        return -1;
    // Only the notes the degree search would consider are copied, not the whole sketch.
    std::vector<model::NoteData> covering;
    for (const auto& note : notes)
        if (theory::noteCoversBeat (note, beat, excludeId, atEnd))
            covering.push_back (note);
    // The same beat, excluded id and atEnd go into the filter above and this search, so both judge
    // a note alike.
    return theory::lowestNoteDegreeAt (covering, beat, edo, excludeId, tuning->referenceOffsetSemitones (grid.tuningReferenceHz),
                                       tuning, atEnd);
}
} // namespace glimmerkey::pianoroll
