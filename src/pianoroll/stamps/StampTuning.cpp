/*
 * Works out where chord notes land once Tuning Snap moves them, both for placing them and for the
 * ghost drawn beforehand. Callers gather the inputs with stampTuningInputs; tuneSnapStampNotes
 * then returns the cached notes if its key still matches, or snaps copies of them among the
 * overlapping roll notes. Bent notes of a chord built on a root move as a whole by
 * tuningOffsetFromRoot instead. On divisions other than 12, stampGhostShifts derives its drawing
 * offsets from these same results.
 */
#include "pianoroll/stamps/StampTuning.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TuningRoot.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapping.h"
#include "theory/GridDegrees.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
// The exact bits go into the cache key, so even the smallest change of a value gives another key.
// 0.0 and -0.0 differ here, which costs no more than a fresh snap.
std::uint64_t bitsOf (double v) noexcept
{
    std::uint64_t b = 0;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

// Without preferences this is -1; tuningOffsetFromRoot then takes the root from the chord's own
// root note.
int fixedRoot (const StampTuningInputs& in)
{
    return in.preferences != nullptr ? chosenTuningRoot (in.state, *in.preferences) : -1;
}

// The settings borrow the grid's tuning through a bare pointer, so they are built for each use and
// not kept.
tuningsnap::SnapSettings snapSettings (const StampTuningInputs& in)
{
    const auto& state = in.state;
    tuningsnap::SnapSettings s;
    s.tuning = state.grid.snapTuning.get();
    s.divisions = state.grid.edo;
    s.referenceHz = state.grid.tuningReferenceHz;
    s.rootOverride = fixedRoot (in);
    return s;
}

/** Tuning Snap is on, a tuning is resolved and it lies over the grid's steps. */
bool snapApplies (const RollState& state)
{
    return state.grid.snapTuning != nullptr && PitchGrid::pitchSnapApplies (state.grid);
}

/** The roll's notes sounding within [start, end), without `leaveOut` (-1: none). */
std::vector<model::NoteData> overlapping (const StampTuningInputs& in, double start, double end, int leaveOut)
{
    std::vector<model::NoteData> out;
    if (in.forEachNote)
        in.forEachNote ([&] (const model::NoteData& n) {
            // Both comparisons are strict, so notes that merely touch the range stay out. For the
            // range 4 to 8, a note at 2 lasting 2 beats ends at 4 and is left out; one lasting 2.5
            // beats counts.
            if (n.id != leaveOut && n.startBeat < end && n.startBeat + n.lengthBeats > start)
                out.push_back (n);
        });
    return out;
}

/** Appends copies of `added` to `scratch` with ids past every id there; their indexes. */
std::vector<size_t> addWithNewIds (std::vector<model::NoteData>& scratch, const std::vector<model::NoteData>& added)
{
    // Stamp notes are not in the sequence yet, so their ids could clash with the roll's. With ids
    // 3 and 7 in scratch the copies get 8, 9 and so on; an empty scratch starts at 1. Indexes are
    // returned because growing the vector can move its elements.
    int next = 1;
    for (const auto& n : scratch)
        next = std::max (next, n.id + 1);
    std::vector<size_t> at;
    for (const auto& n : added)
    {
        at.push_back (scratch.size());
        scratch.push_back (n);
        scratch.back().id = next++;
    }
    return at;
}

// Points, LFO ends and LFO shape points all move by the same amount; leaving one out would change
// the shape of the bend.
void shiftCurve (model::NoteData& note, double semitones)
{
    for (auto& p : note.pitchPoints)
        p.pitch += semitones;
    for (auto& lfo : note.pitchLfos)
    {
        lfo.startPitch += semitones;
        lfo.endPitch += semitones;
        for (auto& p : lfo.shapePoints)
            p.pitch += semitones;
    }
}

std::uint64_t foldNote (std::uint64_t h, const model::NoteData& n)
{
    h = foldStampHash (h, (std::uint64_t) (std::int64_t) n.noteNumber);
    h = foldStampHash (h, bitsOf (n.microPitch));
    h = foldStampHash (h, bitsOf (n.startBeat));
    h = foldStampHash (h, bitsOf (n.lengthBeats));
    h = foldStampHash (h, n.pitchLfos.size());
    for (const auto& p : n.pitchPoints)
        h = foldStampHash (foldStampHash (h, bitsOf (p.time)), bitsOf (p.pitch));
    return h;
}

/** The deviation of a pitch from its plain grid step under the snap tuning, in cents. */
double deviationCents (const RollState& state, const theory::TuningDefinition& tuning, int rootClass, int rootStep,
                       const model::NoteData& n)
{
    const int edo = state.grid.edo;
    if (edo < 2 || edo == 12)
        return tuning.centsOffset (n.noteNumber, rootClass, state.grid.tuningReferenceHz);
    const theory::EdoGrid grid { edo, 60.0 };
    const double pitch = n.noteNumber + n.microPitch;
    // Steps count from pitch 60. In a 24-step division a step is 0.5 semitones, so pitch 60.5 is
    // step 1; if the tuning puts that degree at 60.45, the result is -5 cents.
    const int step = (int) std::llround ((pitch - 60.0) / grid.stepSemitones());
    const auto cents = tuning.scaleDegreeCents (edo);
    const double tuned = theory::degreePitch (cents, grid, step, tuning.rootDegree (grid, rootStep),
                                              tuning.referenceOffsetSemitones (state.grid.tuningReferenceHz));
    return (tuned - pitch) * 100.0;
}
} // namespace

bool hasFlatPitch (const model::NoteData& note) noexcept
{
    return note.pitchLfos.empty() && tuningsnap::isUnbent (note);
}

double tuningOffsetFromRoot (const StampTuningInputs& in, const model::NoteData& root, const model::NoteData& note)
{
    const auto& state = in.state;
    if (! snapApplies (state))
        return 0.0;
    const auto& tuning = *state.grid.snapTuning;
    const int fixed = fixedRoot (in);
    const PitchGrid grid (state.grid, state.scale);
    // A fixed root wins over the chord's root note. The second modulo brings negative remainders
    // into 0 to 11, so -1 becomes 11.
    const int rootClass = fixed >= 0 ? fixed : ((grid.snapToScale (root.noteNumber) % 12) + 12) % 12;
    int rootStep = 0;
    if (const int edo = state.grid.edo; edo >= 2 && edo != 12)
    {
        const theory::EdoGrid edoGrid { edo, 60.0 };
        rootStep = fixed >= 0 ? edoGrid.degreeOfPitchClass (fixed)
                              : (int) std::llround ((root.noteNumber + root.microPitch - 60.0) / edoGrid.stepSemitones());
        // Wrapped into one octave of steps, also below pitch 60: in a 19-step division, step -3
        // becomes 16.
        rootStep = ((rootStep % edo) + edo) % edo;
    }
    // Both deviations use the same tuning root, so what they share cancels out. A root at +10
    // cents and a note at -4 cents give -0.14 semitones, and the root against itself gives 0.
    return (deviationCents (state, tuning, rootClass, rootStep, note) - deviationCents (state, tuning, rootClass, rootStep, root))
           / 100.0;
}

const std::vector<model::NoteData>& tuneSnapStampNotes (StampTuningCache& cache, const StampTuningInputs& in,
                                                        const std::vector<model::NoteData>& notes,
                                                        const model::NoteData* root)
{
    const auto& state = in.state;
    const bool applies = snapApplies (state);
    const bool replaces = root != nullptr && stampReplacesRoot (in.stamp);
    // The key is folded on every call, before the cache is read. A new input to the snapping must
    // be folded in here as well, or a change to it would return stale notes.
    std::uint64_t key = foldStampHash (0x5A17C0DEull, notes.size());
    for (const auto& n : notes)
        key = foldNote (key, n);
    key = foldStampHash (key, root != nullptr ? 1u : 0u);
    key = foldStampHash (key, replaces ? 1u : 0u);
    if (root != nullptr)
        key = foldStampHash (foldNote (key, *root), (std::uint64_t) (std::int64_t) root->id);
    // The version stands for the roll's notes, so a cache hit need not visit them.
    key = foldStampHash (key, in.version);
    key = foldStampHash (key, state.grid.tuningSnap ? 1u : 0u);
    key = foldStampHash (key, reinterpret_cast<std::uintptr_t> (state.grid.snapTuning.get()));
    key = foldStampHash (key, bitsOf (state.grid.tuningReferenceHz));
    key = foldStampHash (key, (std::uint64_t) (std::int64_t) state.grid.edo);
    key = foldStampHash (key, (std::uint64_t) (std::int64_t) fixedRoot (in));
    key = foldStampHash (key, stampSettingsHash (in.stamp));
    // 0 marks an empty cache, so a key that happens to come out as 0 is moved to 1.
    if (key == 0)
        key = 1;
    if (key == cache.key && cache.notes.size() == notes.size())
        return cache.notes;
    cache.key = key;
    // The plain copies are stored first: when the snap does not apply they are the cached result,
    // and otherwise each is adjusted in place, which keeps the cache in the same order and size as
    // the input.
    cache.notes = notes;
    if (! applies || notes.empty())
        return cache.notes;

    // The range covers the whole chord, since its notes may start and end at different times.
    double start = notes.front().startBeat, end = notes.front().startBeat + notes.front().lengthBeats;
    for (const auto& n : notes)
    {
        start = std::min (start, n.startBeat);
        end = std::max (end, n.startBeat + n.lengthBeats);
    }
    // The placed notes find their roots among the roll's notes sounding with them and each other.
    auto scratch = overlapping (in, start, end, replaces ? root->id : -1);
    const auto at = addWithNewIds (scratch, notes);
    const auto settings = snapSettings (in);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        auto& out = cache.notes[i];
        if (root != nullptr && ! hasFlatPitch (notes[i]))
        {
            shiftCurve (out, tuningOffsetFromRoot (in, *root, notes[i]));
            continue;
        }
        // A copy is snapped, not the entry in scratch, so later notes do not see the results of
        // earlier ones. Only the curve is taken from it, because its id was made up for this
        // context.
        auto snapped = scratch[at[i]];
        tuningsnap::snapNote (snapped, settings, scratch);
        out.pitchPoints = snapped.pitchPoints;
    }
    return cache.notes;
}

model::NoteData tuneSnapChordRoot (const StampTuningInputs& in, const model::NoteData& root,
                                   const std::vector<model::NoteData>& chord)
{
    auto out = root;
    if (! snapApplies (in.state) || ! hasFlatPitch (root))
        return out;
    double start = root.startBeat, end = root.startBeat + root.lengthBeats;
    for (const auto& n : chord)
    {
        start = std::min (start, n.startBeat);
        end = std::max (end, n.startBeat + n.lengthBeats);
    }
    // Nothing is left out here, so the root is part of its own context if the roll holds it; the
    // chord copies get new ids and cannot be mistaken for it.
    auto scratch = overlapping (in, start, end, -1);
    addWithNewIds (scratch, chord);
    tuningsnap::snapNote (out, snapSettings (in), scratch);
    return out;
}
bool stampGhostSnapsToDivision (const RollState& state)
{
    const int edo = state.grid.edo;
    return edo >= 2 && edo != 12 && snapApplies (state);
}

std::vector<double> stampGhostShifts (StampTuningCache& cache, const StampTuningInputs& in,
                                      const std::vector<model::NoteData>& notes, const model::NoteData* root,
                                      int rootClass)
{
    const auto& state = in.state;
    std::vector<double> shifts (notes.size(), 0.0);
    const int edo = state.grid.edo;
    if (state.grid.tuningSnap && state.grid.snapTuning != nullptr && (edo < 2 || edo == 12))
    {
        // The 12-tone shift is read straight from the tuning with the caller's root class and
        // leaves the cache alone. An offset of -14 cents draws the ghost 0.14 semitones lower.
        for (size_t i = 0; i < notes.size(); ++i)
            shifts[i] = state.grid.snapTuning->centsOffset (notes[i].noteNumber, ((rootClass % 12) + 12) % 12,
                                                            state.grid.tuningReferenceHz)
                        / 100.0;
        return shifts;
    }
    if (! stampGhostSnapsToDivision (state))
        return shifts;
    const auto& tuned = tuneSnapStampNotes (cache, in, notes, root);
    // The first pitch point shows how far a flat note moved. A bend may come from an LFO rather
    // than from points, so bent notes ask for their offset directly.
    for (size_t i = 0; i < notes.size() && i < tuned.size(); ++i)
        shifts[i] = root != nullptr && ! hasFlatPitch (notes[i])
                        ? tuningOffsetFromRoot (in, *root, notes[i])
                        : tuningsnap::firstPointValue (tuned[i]) - tuningsnap::firstPointValue (notes[i]);
    return shifts;
}

StampTuningInputs stampTuningInputs (const RollContext& context)
{
    // Resolved before the inputs are used, because snapApplies is false while no tuning is held
    // and the notes would stay unsnapped.
    if (context.state.grid.tuningSnap && context.state.grid.snapTuning == nullptr)
        tuningactions::refreshSnapTuning (context);
    StampTuningInputs in { context.state, stampStateOf (context), context.services.preferences, {}, 0 };
    if (auto* sequence = keyedits::sequenceOf (context))
    {
        in.version = sequence->version();
        // The visitor keeps a bare pointer to the sequence, so the inputs must not outlive it.
        // Without a sequence it stays unset, which counts as a roll with no notes.
        in.forEachNote = [sequence] (const std::function<void (const model::NoteData&)>& visit) {
            for (const auto& n : sequence->copyNotes())
                visit (n);
        };
    }
    return in;
}

// Refers to the paint context's state and notes without copying them, so the result is only good
// while those live. Unlike the other overload it does not resolve a missing tuning.
StampTuningInputs stampTuningInputs (const RollPaintContext& paint, const StampState& stamp)
{
    StampTuningInputs in { paint.state, stamp, &paint.preferences, {}, 0 };
    in.version = paint.notesVersion;
    const auto* notes = &paint.notes;
    in.forEachNote = [notes] (const std::function<void (const model::NoteData&)>& visit) {
        for (const auto& n : *notes)
            visit (n);
    };
    return in;
}

// The cache holds one result, and a call with another key overwrites it; releaseStampStroke
// therefore copies the notes out before it edits the sequence.
StampTuningCache& stampTuningCache (const RollContext& context)
{
    return context.registries.folderStates.get<StampTuningCache>();
}
} // namespace glimmerkey::pianoroll
