#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollState;
struct StampState;

/** The chosen chord's intervals above the root, before inversion. An empty family falls back to
    the first chord of family 0, an index below 0 to the family's first chord and one past the end
    to its last. */
std::vector<int> stampChordIntervals (const StampState& stamp);
juce::String currentStampChordName (const StampState& stamp);

/** The intervals inverted below the root: the lowest is lifted an octave `inversion` times (at most
    count - 1), then the whole chord drops an octave. {0, 4, 7}: 1 gives {-8, -5, 0}, 2 {-5, 0, 4}. */
std::vector<int> invertChordIntervals (std::vector<int> intervals, int inversion);
/** The chosen chord's intervals with its inversion. */
std::vector<int> currentStampIntervals (const StampState& stamp);

/** "Root", "1st Inv", "2nd Inv", "3rd Inv" (any other value "Root"). */
juce::String stampInversionName (int inversion);

/** Steps the family (kind 0, skipping families without chords), the chord (1, wrapping) or the
    inversion (2, wrapping over at most four) by `delta`, and marks the settings changed. */
void stepStampSelection (StampState& stamp, int kind, int delta);

/** One value folded into a stamp hash. */
std::uint64_t foldStampHash (std::uint64_t h, std::uint64_t v) noexcept;
/** Everything that shapes the chord: selection, intervals and the bass and arpeggio options. */
std::uint64_t stampSettingsHash (const StampState& stamp);

/** The keys a chord takes on root `r`: the bass (-1 without one) and one key per inverted interval,
    each held to 0..127 and then moved onto the scale when scale snapping is on. */
struct StampChordKeys
{
    int bass = -1;
    std::vector<int> chord;
};
StampChordKeys stampChordKeys (const RollState& state, const StampState& stamp, int root);

/** The new notes the chord places on root `r` from `start` for `length` beats (bass, arpeggio and
    scale snap applied), each with the new-note expression curves. Empty for a root outside 0..127. */
std::vector<model::NoteData> makeStampChordNotes (const RollState& state, const StampState& stamp, int root, double start, double length);

/** The chord built around an existing note: copies of it at the chord's keys (the root's own key
    left out unless an arpeggio replaces it). */
std::vector<model::NoteData> buildChordNotesForRoot (const RollState& state, const StampState& stamp, const model::NoteData& root);
/** The chord built around a note, kept under a key of everything it was built from (the chord's
    settings and keys, the root's place and curve, the notes' version): the roll repaints every
    frame while the chord build shows, and builds the chord again only when one of them changed. */
struct StampChordCache
{
    std::uint64_t key = 0; ///< 0: empty
    std::vector<model::NoteData> notes;
    int builds = 0; ///< how many times the chord was built
};
/** The chord of `root` (buildChordNotesForRoot), from the cache while its key holds. */
const std::vector<model::NoteData>& stampChordForNote (StampChordCache& cache, const RollState& state, const StampState& stamp,
                                                       const model::NoteData& root, std::uint64_t notesVersion);
struct RollContext;
/** The same for the roll a context belongs to (its cache and the version its notes were copied at). */
const std::vector<model::NoteData>& stampChordForNote (const RollContext& context, const model::NoteData& root);

/** Whether the arpeggio stands in for the root note of a chord build. */
bool stampReplacesRoot (const StampState& stamp);

/** The arpeggio of `notes` with the panel's rate, timing, direction, octaves and gate (fixed
    seed, so the random direction repeats); at most `maxArpNotes` notes. */
std::vector<model::NoteData> arpeggiateStampNotes (const StampState& stamp, const std::vector<model::NoteData>& notes,
                                                   bool copyCurves);
inline constexpr int maxArpNotes = 4096;
} // namespace glimmerkey::pianoroll
