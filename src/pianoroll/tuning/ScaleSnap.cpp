/*
 * Finds notes whose key lies outside a scale, and moves them into it or deletes them. The counting
 * function decides which notes are affected, and snapNotesToScale passes its ids to a single
 * asOneStep edit that also does the retuning; the model sync, toast and repaint follow. Scales are
 * bit masks indexed by semitones above the root, so roots are wrapped to 0..11 before any test.
 */
#include "pianoroll/tuning/ScaleSnap.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "theory/KeySpelling.h"
#include "theory/ScaleTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace glimmerkey::pianoroll::scalesnap
{
namespace
{
// Bit i of the mask stands for i semitones above the root. The root must already be 0..11, since
// only the key is wrapped here: key 61 with root 2 gives 1 - 2 + 12 = 11, so bit 11 is read.
bool inScale (int key, int root, std::uint16_t mask) noexcept
{
    const int interval = (((key % 12) + 12) % 12 - root + 12) % 12;
    return (mask >> interval & 1) != 0;
}

/** The in-scale key a note moves to, or -1 when its curve leaves no room in either direction. */
int targetKey (const model::NoteData& note, int root, std::uint16_t mask)
{
    // Starting both at 0 keeps the key itself inside the limits even when the curve lies wholly
    // above or below it.
    double lowest = 0.0, highest = 0.0;
    for (const auto& p : note.pitchPoints)
    {
        lowest = std::min (lowest, p.pitch);
        highest = std::max (highest, p.pitch);
    }
    // The keys at which the whole curve stays within 0..127: a dip to -2.5 gives lo 3, a peak of
    // 1.2 gives hi 125. A curve too wide for the range makes lo exceed hi, and then neither loop
    // finds a key.
    const int lo = juce::jlimit (0, 127, (int) std::ceil (-lowest));
    const int hi = juce::jlimit (0, 127, (int) std::floor (127.0 - highest));
    const int k = note.noteNumber;
    int down = -1, up = -1;
    // Searches outward from the note, so the first hit is the nearest. The test against hi matters
    // when the note already sits above its allowed range. The note's own key is not tried.
    for (int key = k - 1; key >= lo; --key)
        if (key <= hi && inScale (key, root, mask))
        {
            down = key;
            break;
        }
    for (int key = k + 1; key <= hi; ++key)
        if (key >= lo && inScale (key, root, mask))
        {
            up = key;
            break;
        }
    if (down < 0 || up < 0)
        return down < 0 ? up : down;
    if (k - down != up - k)
        return k - down < up - k ? down : up;
    // Both neighbours are equally far, as for 61 in C major between 60 and 62. A curve ending more
    // than 0.05 above its start goes up to 62; anything else goes down to 60.
    const auto& pp = note.pitchPoints;
    const bool rising = pp.size() >= 2 && pp.back().pitch - pp.front().pitch > 0.05;
    return rising ? up : down;
}
} // namespace

juce::String scaleLabel (int root, int scaleIndex, bool flats)
{
    // Indices 0 and 1 get short names here instead of the table's long ones.
    const int index = juce::jlimit (0, 11, scaleIndex);
    const juce::String name = index == 0 ? juce::String ("major")
                              : index == 1 ? juce::String ("minor")
                                           : juce::String (theory::scaleTable()[(size_t) index].longName);
    return theory::spellPitchName (((root % 12) + 12) % 12, flats) + " " + name;
}

int countNotesOutsideScale (const RollContext& context, int root, int scaleIndex, bool& selectionOnly, std::vector<int>* ids)
{
    const auto& selection = context.state.selection;
    // A primary note counts as a selection even when the set is empty. This is set before the
    // early return, so the caller gets it even without a sequence.
    selectionOnly = ! selection.notes.empty() || selection.primaryId >= 0;
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr)
        return 0;
    const auto mask = theory::scaleTableMask (scaleIndex);
    const int r = ((root % 12) + 12) % 12;
    int count = 0;
    for (const auto& note : sequence->copyNotes())
    {
        if (selectionOnly && ! selection.notes.contains (note.id) && note.id != selection.primaryId)
            continue;
        if (inScale (note.noteNumber, r, mask))
            continue;
        ++count;
        // Appended without clearing, so the caller passes an empty list if it wants only these
        // ids.
        if (ids != nullptr)
            ids->push_back (note.id);
    }
    return count;
}

void snapNotesToScale (const RollContext& context, bool deleteInstead)
{
    const auto& scale = context.state.scale;
    const int edo = context.state.grid.edo;
    if (! scale.highlight || ! (edo < 2 || edo == 12) || keyedits::heldByDrag (context))
        return;
    bool selectionOnly = false;
    std::vector<int> ids;
    // Counts afresh from the roll's current key, so the edit does not rely on a number shown
    // earlier.
    const int n = countNotesOutsideScale (context, scale.root, scale.mode, selectionOnly, &ids);
    if (n == 0)
        return;
    const auto label = scaleLabel (scale.root, scale.mode, scale.flats);
    const std::set<int> idSet (ids.begin(), ids.end());
    auto& selection = context.state.selection;

    if (deleteInstead)
    {
        context.hooks.flashNotes (ids);
        keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
            // The span from the earliest start to the latest end of the deleted notes, gathered
            // before the erase removes them: notes at 2..3 and 5..7 give 2..7.
            double lo = 1e18, hi = -1e18;
            std::set<int> touchedGroups;
            for (const auto& note : s.copyNotes())
                if (idSet.count (note.id) != 0)
                {
                    lo = std::min (lo, note.startBeat);
                    hi = std::max (hi, note.startBeat + note.lengthBeats);
                    if (note.groupId >= 1)
                        touchedGroups.insert (note.groupId);
                }
            s.rewriteAllNotes ([&] (model::NoteSequence::NoteList& list) {
                list.erase (std::remove_if (list.begin(), list.end(),
                                            [&] (const model::NoteData& note) { return idSet.count (note.id) != 0; }),
                            list.end());
                // A deletion leaves no group with a single member.
                std::map<int, int> members;
                // Survivors are counted in full before any group is dissolved. If two of a group's
                // three notes are deleted, its count is 1 and the last note gets group 0.
                for (const auto& note : list)
                    if (touchedGroups.count (note.groupId) != 0)
                        ++members[note.groupId];
                for (auto& note : list)
                    if (touchedGroups.count (note.groupId) != 0 && members[note.groupId] == 1)
                        note.groupId = 0;
            });
            tuningsnap::SnapSettings settings;
            if (context.state.grid.tuningSnap)
                settings = tuningactions::settingsOf (context);
            tuningsnap::snapNotesInRange (s, settings, lo, hi, {});
            return true;
        });
        // Deleted ids must leave the selection too, or it would name notes that no longer exist.
        // Point and segment selections are dropped whole, not filtered.
        for (const int id : ids)
            selection.notes.erase (id);
        if (idSet.count (selection.primaryId) != 0)
            selection.primaryId = -1;
        selection.points.clear();
        selection.segments.clear();
        context.model.syncNotes();
        context.showToast ("Deleted " + juce::String (n) + (n == 1 ? " note" : " notes") + " outside " + label, 2500);
        context.host.repaintRoll();
        return;
    }

    int moved = 0;
    const auto mask = theory::scaleTableMask (scale.mode);
    // Wrapped here because inScale expects a root in 0..11.
    const int root = ((scale.root % 12) + 12) % 12;
    keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        std::set<int> movedIds;
        for (const auto& note : s.copyNotes())
        {
            if (idSet.count (note.id) == 0)
                continue;
            // Notes with no reachable key keep their place and stay out of movedIds, so they are
            // neither retuned nor counted as moved.
            const int key = targetKey (note, root, mask);
            if (key < 0)
                continue;
            s.moveNote (note.id, key, note.startBeat);
            movedIds.insert (note.id);
        }
        moved = (int) movedIds.size();
        tuningactions::tuneSnapNotes (context, s, movedIds);
        return moved > 0;
    });
    context.model.syncNotes();
    juce::String text = "Snapped " + juce::String (moved) + (moved == 1 ? " note" : " notes") + " to " + label;
    // With 5 notes outside and 3 moved, the toast adds that 2 were left alone.
    if (n - moved >= 1)
        text << " (" << (n - moved) << " bent past the roll's edge, left alone)";
    context.showToast (text, 2500);
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::scalesnap
