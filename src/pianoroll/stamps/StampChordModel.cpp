/*
 * Turns the Stamp tool's settings into notes. The selection gives intervals, the inversion shifts
 * them, and `stampChordKeys` makes them keys with the bass, range limit and scale snap applied.
 * From those keys come either new notes at a given beat or copies around an existing note, and
 * both ways share the same arpeggio step. A hash of the settings, the root and the resulting keys
 * decides when a cached chord must be built again.
 */
#include "pianoroll/stamps/StampChordModel.h"

#include "engines/ArpeggioGenerator.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampState.h"
#include "theory/ChordShapes.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
// Step lengths in beats, picked by `arpRate`; the index limit in `arpeggiateStampNotes` must match
// the number of entries.
constexpr double arpSteps[] = { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125, 0.0625 };

// A constant curve: two points of equal value at times 0 and 1.
std::vector<model::AutomationPoint> flat (double v)
{
    model::AutomationPoint a, b;
    a.time = 0.0;
    b.time = 1.0;
    a.value = b.value = v;
    return { a, b };
}

model::NoteData newNote (int key, double start, double length)
{
    model::NoteData n;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    n.velocity = 100;
    return n;
}

// Everything not reset here comes along from the root, such as its start, length, velocity and
// pitch curve. The id and group are cleared so that the copy doesn't pass for the root or join its
// group.
model::NoteData copyAt (const model::NoteData& root, int key)
{
    auto n = root;
    n.noteNumber = key;
    n.microPitch = 0.0;
    n.id = -1;
    n.groupId = 0;
    return n;
}
} // namespace

std::vector<int> stampChordIntervals (const StampState& stamp)
{
    int family = stamp.chordFamily >= 0 && stamp.chordFamily < StampChordChoice::familyCount ? stamp.chordFamily : 0;
    int count = StampChordChoice::chordCount (family, stamp.customChords);
    if (count == 0)
    {
        family = 0;
        count = StampChordChoice::chordCount (0, stamp.customChords);
    }
    // Reached when family 0 is empty as well; without this return the limit below would get an
    // upper bound of -1 and the lookup an index that doesn't exist.
    if (count == 0)
        return {};
    const int index = juce::jlimit (0, count - 1, stamp.chordIndex);
    if (family == StampChordChoice::customFamily)
        return stamp.customChords.chords[(size_t) index].intervals;
    return theory::ChordShapeTable::shapes (family)[(size_t) index].offsets;
}

juce::String currentStampChordName (const StampState& stamp)
{
    StampChordChoice choice { stamp.chordFamily, stamp.chordIndex, stamp.inversion };
    const int count = StampChordChoice::chordCount (choice.family, stamp.customChords);
    if (count == 0)
        choice = { 0, 0, 0 };
    else
        choice.chord = juce::jlimit (0, count - 1, choice.chord);
    return choice.name (stamp.customChords);
}

std::vector<int> invertChordIntervals (std::vector<int> intervals, int inversion)
{
    if (intervals.size() < 2 || inversion <= 0)
        return intervals;
    // Lifting every note would only give back the root position once the octave is taken off
    // again, so a triad stops at two lifts.
    const int times = std::min (inversion, (int) intervals.size() - 1);
    for (int i = 0; i < times; ++i)
    {
        intervals.front() += 12;
        // Sorting again keeps the lowest note in front for the next lift: {0, 4, 7} becomes {4, 7,
        // 12}, then {7, 12, 16}.
        std::sort (intervals.begin(), intervals.end());
    }
    for (auto& v : intervals)
        v -= 12;
    return intervals;
}

std::vector<int> currentStampIntervals (const StampState& stamp)
{
    return invertChordIntervals (stampChordIntervals (stamp), stamp.inversion);
}

juce::String stampInversionName (int inversion)
{
    switch (inversion)
    {
        case 1: return "1st Inv";
        case 2: return "2nd Inv";
        case 3: return "3rd Inv";
        default: return "Root";
    }
}

void stepStampSelection (StampState& stamp, int kind, int delta)
{
    const auto& custom = stamp.customChords;
    if (kind == 0)
    {
        // The last round lands on the starting family again, so the selection stays put when no
        // other family has chords. With no custom chords, a step of 1 from family 5 finds 6 empty
        // and takes 0.
        for (int i = 1; i <= StampChordChoice::familyCount; ++i)
        {
            const int candidate = ((stamp.chordFamily + delta * i) % 7 + 7) % 7;
            if (StampChordChoice::chordCount (candidate, custom) > 0)
            {
                stamp.chordFamily = candidate;
                break;
            }
        }
        const int count = StampChordChoice::chordCount (stamp.chordFamily, custom);
        stamp.chordIndex = stamp.chordIndex < 0 ? 0 : std::min (stamp.chordIndex, std::max (count - 1, 0));
    }
    else if (kind == 1)
    {
        const int n = StampChordChoice::chordCount (stamp.chordFamily, custom);
        // The inner remainder may be negative, and adding `n` brings it back into range: of 5
        // chords, -1 from index 0 gives 5 - 1 = 4.
        if (n > 0)
            stamp.chordIndex = (n + (delta + stamp.chordIndex) % n) % n;
    }
    else
    {
        // A triad cycles through 0, 1, 2; a chord of five notes stops at inversion 3, the last one
        // `stampInversionName` has a name for.
        const int m = juce::jlimit (1, 4, (int) stampChordIntervals (stamp).size());
        stamp.inversion = (m + (delta + stamp.inversion) % m) % m;
    }
    // A family or chord step may land on a chord with fewer notes: inversion 3 of a four-note
    // chord becomes 2 on a triad. The name is read afterwards, so that it belongs to the new
    // selection.
    stamp.inversion = std::min (stamp.inversion, std::max ((int) stampChordIntervals (stamp).size() - 1, 0));
    stamp.chordName = currentStampChordName (stamp);
    stamp.settingsChanged = true;
}

std::uint64_t foldStampHash (std::uint64_t h, std::uint64_t v) noexcept
{
    // The shifted copies of `h` make the result depend on order, so the same values folded in
    // another order normally give another hash.
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

std::uint64_t stampSettingsHash (const StampState& stamp)
{
    std::uint64_t h = 0x14650FB0739D0383ull;
    const auto fold = [&h] (std::int64_t v) { h = foldStampHash (h, (std::uint64_t) v); };
    fold (stamp.chordFamily);
    fold (stamp.chordIndex);
    fold (stamp.inversion);
    // The intervals go in besides the indices, because a custom chord can be edited while its
    // family and index stay the same.
    for (int v : stampChordIntervals (stamp))
        fold (v);
    fold (stamp.arpOn ? 1 : 0);
    fold (stamp.arpRate);
    fold (stamp.arpTiming);
    // The gate goes in by its bits; `fold` takes an integer and would cut 0.5 and 0.8 both to 0.
    std::uint64_t gateBits = 0;
    std::memcpy (&gateBits, &stamp.arpGate, sizeof (gateBits));
    h = foldStampHash (h, gateBits);
    fold (stamp.arpPattern);
    fold (stamp.arpOctaves);
    fold (stamp.bassOn ? 1 : 0);
    fold (stamp.bassInArp ? 1 : 0);
    fold (stamp.bassBelow ? 1 : 0);
    return h;
}

// Each interval yields exactly one key, so `chord` has as many entries as the intervals, even when
// the range limit or the snap puts two on the same key.
StampChordKeys stampChordKeys (const RollState& state, const StampState& stamp, int root)
{
    const PitchGrid grid (state.grid, state.scale);
    const auto snap = [&grid] (int pitch) { return grid.snapToScale (juce::jlimit (0, 127, pitch)); };
    const auto intervals = currentStampIntervals (stamp);
    StampChordKeys keys;
    int base = root;
    if (stamp.bassOn && intervals.size() >= 2)
    {
        // For root 60 and {0, 4, 7} without snapping, a bass below gives 48 with the chord at 60,
        // 64, 67. Otherwise the bass takes 60 and the chord moves up to 72, 76, 79.
        if (stamp.bassBelow)
            keys.bass = snap (root - 12);
        else
        {
            keys.bass = snap (root);
            base = root + 12;
        }
    }
    for (int v : intervals)
        keys.chord.push_back (snap (base + v));
    return keys;
}

std::vector<model::NoteData> makeStampChordNotes (const RollState& state, const StampState& stamp, int root, double start, double length)
{
    std::vector<model::NoteData> notes;
    if (root < 0 || root > 127)
        return notes;
    const auto keys = stampChordKeys (state, stamp, root);
    if (keys.chord.empty())
        return notes;
    const bool hasBass = keys.bass >= 0;
    if (stamp.arpOn && keys.chord.size() >= 2)
    {
        std::vector<model::NoteData> list;
        // The bass goes in first, ahead of the chord's keys, and is arpeggiated with them; left
        // out of the arpeggio, it is added afterwards as one note held for the full length.
        if (hasBass && stamp.bassInArp)
            list.push_back (newNote (keys.bass, start, length));
        for (int k : keys.chord)
            list.push_back (newNote (k, start, length));
        notes = arpeggiateStampNotes (stamp, list, false);
        if (hasBass && ! stamp.bassInArp)
            notes.push_back (newNote (keys.bass, start, length));
    }
    else
    {
        for (int k : keys.chord)
            notes.push_back (newNote (k, start, length));
        if (hasBass)
            notes.push_back (newNote (keys.bass, start, length));
    }
    const auto& e = state.look.newNoteExpression;
    // Mode 1 takes the fixed values and any other mode the inherited ones, read in the order
    // pressure, slide, pan.
    const double* values = e.mode == 1 ? e.fixed : e.inherited;
    for (auto& n : notes)
    {
        n.pressurePoints = flat (values[0]);
        n.slidePoints = flat (values[1]);
        n.panPoints = flat (values[2]);
        n.pressureEdited = n.slideEdited = n.panEdited = true;
    }
    return notes;
}

// Must agree with the arpeggio branch of `buildChordNotesForRoot`. The one arpeggio that keeps the
// root is the one where the root itself is the bass and stays out of the pattern; that branch then
// adds no bass copy.
bool stampReplacesRoot (const StampState& stamp)
{
    return stamp.arpOn && stampChordIntervals (stamp).size() >= 2
           && ! (stamp.bassOn && ! stamp.bassBelow && ! stamp.bassInArp);
}

std::vector<model::NoteData> buildChordNotesForRoot (const RollState& state, const StampState& stamp, const model::NoteData& root)
{
    std::vector<model::NoteData> notes;
    const auto keys = stampChordKeys (state, stamp, root.noteNumber);
    if (keys.chord.empty())
        return notes;
    const bool hasBass = keys.bass >= 0;
    const bool rootIsBass = hasBass && ! stamp.bassBelow;
    if (stamp.arpOn && keys.chord.size() >= 2)
    {
        std::vector<model::NoteData> list;
        // When the root is the bass, its own key is used and not the snapped one, so the bass
        // keeps the pitch of the existing note.
        if (hasBass && stamp.bassInArp)
            list.push_back (copyAt (root, rootIsBass ? root.noteNumber : keys.bass));
        for (int k : keys.chord)
            list.push_back (copyAt (root, k));
        notes = arpeggiateStampNotes (stamp, list, true);
        // Arpeggio notes drop the root's expression LFOs, while the plain chord copies further
        // down keep them.
        for (auto& n : notes)
            n.expressionLfos.clear();
        if (hasBass && ! stamp.bassInArp && ! rootIsBass)
            notes.push_back (copyAt (root, keys.bass));
        return notes;
    }
    // The root already sounds its own key, and keys that fell together through the limit or the
    // snap are added once. Root 60 with {0, 4, 7} gives copies at 64 and 67 only.
    for (int k : keys.chord)
        if (k != root.noteNumber
            && std::none_of (notes.begin(), notes.end(), [k] (const model::NoteData& n) { return n.noteNumber == k; }))
            notes.push_back (copyAt (root, k));
    if (hasBass && ! rootIsBass && keys.bass != root.noteNumber)
        notes.push_back (copyAt (root, keys.bass));
    return notes;
}

namespace
{
std::uint64_t stampChordBits (double v) noexcept
{
    std::uint64_t b = 0;
    std::memcpy (&b, &v, sizeof b);
    return b;
}
} // namespace

// The cache holds a single chord, so asking for two roots in turn builds each time. The returned
// reference points into the cache, and its contents change when a call with another key rebuilds
// it.
const std::vector<model::NoteData>& stampChordForNote (StampChordCache& cache, const RollState& state, const StampState& stamp,
                                                       const model::NoteData& root, std::uint64_t notesVersion)
{
    std::uint64_t key = foldStampHash (stampSettingsHash (stamp), notesVersion);
    const auto fold = [&key] (std::uint64_t v) { key = foldStampHash (key, v); };
    fold ((std::uint64_t) (std::int64_t) root.id);
    fold ((std::uint64_t) (std::int64_t) root.noteNumber);
    // Positions and curve values are folded by their exact bits, so even the smallest change
    // counts.
    fold (stampChordBits (root.microPitch));
    fold (stampChordBits (root.startBeat));
    fold (stampChordBits (root.lengthBeats));
    for (const auto& p : root.pitchPoints)
    {
        fold (stampChordBits (p.time));
        fold (stampChordBits (p.pitch));
    }
    for (const auto& lfo : root.pitchLfos)
    {
        fold (stampChordBits (lfo.startTime));
        fold (stampChordBits (lfo.endTime));
        fold (lfo.generatedPoints.size());
    }
    fold (root.chopOn ? 1u : 0u);
    // The keys take the scale snap in: a change of scale that moves a key builds the chord again.
    const auto keys = stampChordKeys (state, stamp, root.noteNumber);
    // The offset folds a missing bass as 0 and a bass on key 0 as 1.
    fold ((std::uint64_t) (std::int64_t) (keys.bass + 1));
    for (int k : keys.chord)
        fold ((std::uint64_t) (std::int64_t) k);
    // Zero marks an empty cache; a real key of 0 would match a fresh one and return its empty
    // list.
    if (key == 0)
        key = 1;
    if (key != cache.key)
    {
        cache.key = key;
        cache.notes = buildChordNotesForRoot (state, stamp, root);
        ++cache.builds;
    }
    return cache.notes;
}

const std::vector<model::NoteData>& stampChordForNote (const RollContext& context, const model::NoteData& root)
{
    return stampChordForNote (context.registries.folderStates.get<StampChordCache>(), context.state,
                              stampStateOf (context), root, context.model.copiedVersion());
}

std::vector<model::NoteData> arpeggiateStampNotes (const StampState& stamp, const std::vector<model::NoteData>& notes,
                                                   bool copyCurves)
{
    engines::ArpSettings settings;
    // The settings are held to their ranges here, so an index outside the panel's choices still
    // reads a valid step.
    settings.rateBeats = arpSteps[juce::jlimit (0, 6, stamp.arpRate)];
    settings.tuplet = juce::jlimit (0, 2, stamp.arpTiming);
    settings.gate = stamp.arpGate;
    settings.pattern = juce::jlimit (0, 5, stamp.arpPattern);
    settings.octaves = juce::jlimit (1, 4, stamp.arpOctaves);
    settings.expression = copyCurves ? 1 : 0;
    settings.glide = 0.35;
    settings.velocityMode = 0;
    settings.swing = 0.0;
    settings.seed = 42;
    auto out = engines::arpeggiate (notes, settings);
    // The notes past the limit are cut from the end of the list. A bass held outside the arpeggio
    // is added by the callers after this cut, so their result can be one note longer.
    if ((int) out.size() > maxArpNotes)
        out.resize ((size_t) maxArpNotes);
    return out;
}
} // namespace glimmerkey::pianoroll
