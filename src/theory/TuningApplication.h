#pragma once

#include "model/NoteData.h"
#include "theory/TuningDefinition.h"

#include <cstdint>
#include <set>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::theory
{
/** Whether a note covers a beat. The note being tuned (ownNoteId) covers its whole closed span;
    another note covers [start, end) or, when the beat is the end of the tuned note (atEnd),
    (start, end], each with a 1e-9 tolerance. So a boundary beat belongs to the note that starts
    there, except at the tuned note's own end. */
bool noteCoversBeat (const model::NoteData& note, double beat, int ownNoteId, bool atEnd);

/** The search of bassPitchClassAt, one note at a time, for note lists held some other way. */
struct BassSearch
{
    double lowest = 1e9;
    int pitchClass = 0; ///< 0 while no note sounds
    void consider (const model::NoteData& note, double beat, int ownNoteId, double referenceOffset, bool atEnd);
};

/** How many notes BassSearch::consider has been handed, in every thread since the program began
    (a count may be lost between threads): a test bounds the work of a crowd's searches by it. */
std::uint64_t bassSearchNotesWeighedForTesting() noexcept;

/** Pitch class 0..11 of the lowest note sounding at a beat, or 0 when none sounds. */
int bassPitchClassAt (const std::vector<model::NoteData>& notes, double beat, int ownNoteId,
                      double referenceOffset, bool atEnd);

/** Whether the note sounds its key the whole time: the bass search then always takes its key
    (soundingKey) and never evaluates its curve. Straight segments between equal values give that
    value exactly; a ramp in before the first point, a handle or a generated LFO could not. */
bool soundsOneKey (const model::NoteData& note) noexcept;

/** The key a note with a flat pitch curve sounds at. */
int soundingKey (const model::NoteData& note, double referenceOffset);

/** True when a note of the list other than `note` sounds at the beat. */
bool otherNoteCoversBeat (const std::vector<model::NoteData>& notes, double beat, const model::NoteData& note);

/** Retunes the selected notes: a note without a pitch curve gets a flat curve at its key's
    deviation, each point of a curve moves onto the tuned pitch of its nearest key. The root is
    fixed, or (Auto) the pitch class of the lowest selected note sounding at each moment. The
    edits publish once; the caller pushes the undo step. */
void applyTuning (model::NoteSequence& sequence, const std::set<int>& selection, const TuningDefinition& tuning,
                  bool fixedRoot, int root, double referenceHz);
} // namespace glimmerkey::theory
