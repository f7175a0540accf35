/*
 * Names the interval between an absolute pitch and a harmony root, once for the 12-tone grid and
 * once for an EDO grid. Both functions ask namingTuning for a tuning that can name ratios, list
 * candidate roots in order of preference, and return the first label that is not empty. Their
 * candidates differ in unit, a pitch class on the 12-tone grid and a grid degree on an EDO grid,
 * so the two lists cannot be exchanged. Nothing is kept between calls.
 */
#include "pianoroll/paint/PitchPointIntervals.h"

#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TuningRoot.h"
#include "prefs/Preferences.h"
#include "theory/TheoryMath.h"
#include "theory/TuningApplication.h"
#include "theory/TuningLabels.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** Matches a pitch to a tuning degree within this many cents. */
constexpr double intervalTolerance = 0.01;

/** Up to four candidate roots in order, each once. */
struct RootCandidates
{
    int values[4] {};
    int count = 0;

    // The order of adding is the order of preference, so a repeated value keeps its earlier place:
    // adding 7, 0, 7 leaves 7, 0. A repeat would only look up the same label again. A fifth value
    // would be dropped, but the callers below add four at most.
    void add (int value) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (values[i] == value)
                return;
        if (count < 4)
            values[count++] = value;
    }
};

// The pointer is borrowed from the state's snapTuning, so it is good only while the state keeps
// that tuning.
const theory::TuningDefinition* namingTuning (const RollState& state)
{
    const auto* tuning = state.grid.snapTuning.get();
    return state.grid.tuningSnap && tuning != nullptr && tuning->hasRatioLabels() ? tuning : nullptr;
}

/** The point's beat, and whether it counts as the note's end; false without a valid point. */
bool pointBeatOf (const model::NoteData& note, int index, double& beat, bool& atEnd)
{
    if (index < 0 || index >= (int) note.pitchPoints.size())
        return false;
    // Point times are fractions of the note's length: time 0.25 in a note of 2 beats starting at
    // beat 4 gives beat 4.5.
    const double time = note.pitchPoints[(std::size_t) index].time;
    beat = note.startBeat + note.lengthBeats * time;
    atEnd = time >= 0.999999999;
    return std::isfinite (beat);
}

/** The pitch class of the lowest note other than `note` sounding at a beat; -1 when none does. */
int lowestOtherPitchClass (const RollNotes& notes, const model::NoteData& note, double beat, double shift, bool atEnd)
{
    // Each covering note is offered to the search; `sounding`, not the search's own value, tells
    // whether there was one.
    theory::BassSearch search;
    bool sounding = false;
    for (const auto& other : notes)
        if (other.id != note.id && theory::noteCoversBeat (other, beat, note.id, atEnd))
        {
            search.consider (other, beat, note.id, shift, atEnd);
            sounding = true;
        }
    return sounding ? search.pitchClass : -1;
}
} // namespace

juce::String pitchPointIntervalName (const RollPaintContext& c, const model::NoteData& note, int pointIndex, double f)
{
    const auto& state = c.state;
    const auto* tuning = namingTuning (state);
    if (tuning == nullptr || PitchGrid (state.grid, state.scale).usesEdoGrid() || ! std::isfinite (f))
        return {};
    const double referenceHz = state.grid.tuningReferenceHz;
    const double shift = tuning->referenceOffsetSemitones (referenceHz);

    RootCandidates roots;
    if (! tuning->rootDependent)
        roots.add (0);
    else if (const int chosen = chosenTuningRoot (state, c.preferences); chosen >= 0)
        roots.add (chosen);
    else
    {
        double beat = 0.0;
        bool atEnd = false;
        // The atEnd that pointBeatOf sets from the point's time is replaced below by a test in
        // beats, which a note without length never passes.
        if (pointBeatOf (note, pointIndex, beat, atEnd))
        {
            // A point at the note's very end reads the harmony that the note ends into.
            atEnd = note.lengthBeats > 0.0 && beat >= note.endBeat() - 1e-9;
            if (const int pc = lowestOtherPitchClass (c.notes, note, beat, shift, atEnd); pc >= 0)
                roots.add (pc);
        }
        if (const int pc = lowestOtherPitchClass (c.notes, note, note.startBeat, shift, false); pc >= 0)
            roots.add (pc);
        roots.add (theory::pitchClassOf (note.noteNumber));
        // The tuning's offset comes off before rounding: f = 60.6 with a shift of 0.2 gives key
        // 60, where f alone would give 61. The bound keeps the cast within an int.
        if (std::abs (f - shift) < 1.0e6)
            roots.add (theory::pitchClassOf ((int) std::round (f - shift)));
    }
    for (int i = 0; i < roots.count; ++i)
        if (auto name = theory::pitchRatioLabel (*tuning, f, roots.values[i], referenceHz, intervalTolerance); name.isNotEmpty())
            return name;
    return {};
}

juce::String edoPitchPointIntervalName (const RollPaintContext& c, const model::NoteData& note, int pointIndex, double f)
{
    const auto& state = c.state;
    const auto* tuning = namingTuning (state);
    const PitchGrid grid (state.grid, state.scale);
    if (tuning == nullptr || ! grid.usesEdoGrid() || ! PitchGrid::pitchSnapApplies (state.grid) || ! std::isfinite (f))
        return {};
    const int Q = grid.divisions();
    const double step = grid.step();
    const double referenceHz = state.grid.tuningReferenceHz;
    const auto& prefs = c.preferences;

    RootCandidates degrees;
    // Read before the branch because both sides use it: as the sole candidate for a fixed or
    // chosen root, else as the second choice after the root at the point's beat.
    const int atStart = tuningRootDegreeAt (state, prefs, c.notes, note.startBeat, note.id, false);
    if (! tuning->rootDependent || chosenTuningRoot (state, prefs) >= 0)
    {
        if (atStart < 0)
            return {};
        degrees.add (atStart);
    }
    else
    {
        double beat = 0.0;
        bool atEnd = false;
        if (pointBeatOf (note, pointIndex, beat, atEnd))
            if (const int d = tuningRootDegreeAt (state, prefs, c.notes, beat, note.id, atEnd); d >= 0)
                degrees.add (d);
        if (atStart >= 0)
            degrees.add (atStart);
        // The degrees of the note's own pitch and of the pitch itself; none below the grid's origin.
        const double shift = tuning->referenceOffsetSemitones (referenceHz);
        for (const double pitch : { note.effectivePitch(), f - shift })
        {
            // With a step of 0.5 and Q = 24, a pitch 13 semitones above the reference gives h =
            // 26, which wraps to degree 2. The range test also turns away a NaN and keeps the cast
            // within an int.
            const double h = std::round ((pitch - PitchGrid::edoReferencePitch) / step);
            if (h >= 0.0 && h < 1.0e6)
                degrees.add (theory::wrapMod ((int) h, Q));
        }
    }
    const theory::EdoGrid edo { Q, PitchGrid::edoReferencePitch };
    for (int i = 0; i < degrees.count; ++i)
        if (auto name = theory::degreeLabelOnGrid (*tuning, edo, f, degrees.values[i], referenceHz, intervalTolerance);
            name.isNotEmpty())
            return name;
    return {};
}
} // namespace glimmerkey::pianoroll
