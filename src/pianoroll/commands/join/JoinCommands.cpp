#include "pianoroll/commands/join/JoinCommands.h"

#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/KeyEdits.h"
#include "prefs/ShortcutRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll::join
{
namespace
{
const model::NoteData* findIn (const std::vector<model::NoteData>& notes, int id)
{
    const auto at = std::find_if (notes.begin(), notes.end(), [id] (const model::NoteData& n) { return n.id == id; });
    return at != notes.end() ? &*at : nullptr;
}

NoteRefs refsOf (const std::vector<model::NoteData>& notes)
{
    NoteRefs refs;
    refs.reserve (notes.size());
    for (const auto& n : notes)
        refs.push_back (&n);
    return refs;
}

/** The last point of a note that Join Points may take: a trailing automatic end point does not
    count while the note has another. -1 without points. */
int lastPointIndex (const model::NoteData& n) noexcept
{
    const int last = (int) n.pitchPoints.size() - 1;
    if (last >= 1 && n.pitchPoints[(size_t) last].original)
        return last - 1;
    return last;
}

/** Why a join of these notes made no note: in "Smart" each note that sounds with the others
    stays a voice of its own, so a chord has nothing to join. */
juce::String nothingJoinedReason (const RollContext& context, const NoteRefs& notes, const JoinSettings& settings)
{
    if (settings.splitVoices && separateVoicesInPlace (notes).size() == notes.size())
    {
        const auto& keys = *context.services.shortcuts;
        const auto joinKey = keys.keyLetter (prefs::asInt (prefs::ShortcutAction::quickJoin));
        return "These notes sound together, so Smart join keeps each one as its own voice. Select notes that follow "
               "one another, or choose Plain in the Join settings"
               + (joinKey.isNotEmpty() ? " (Ctrl+" + joinKey + ")" : juce::String()) + " to make them one note.";
    }
    return "These notes could not be joined into one.";
}

void clearPointSelection (RollSelection& selection)
{
    selection.points.clear();
    selection.segments.clear();
    selection.activeSegmentNote = selection.activeSegmentIndex = -1;
}
} // namespace

void selectJoined (RollSelection& selection, const std::vector<int>& ids)
{
    selection.notes.clear();
    for (int id : ids)
        selection.notes.insert (id);
    selection.primaryId = ids.empty() ? -1 : ids.front();
    clearPointSelection (selection); // the points may name notes that are gone
}

namespace
{
/** The pitch LFOs of one of the two notes of a point join, in the new note's frame; B's points
    come after the joint (index k), so its anchors move up by k, and A's anchors past the joint land
    on it. */
void carryPitchLfosIntoJoin (const model::NoteData& note, bool isSecond, double newStart, double newLength, double offset,
                             int joint, std::vector<model::PitchLfo>& out)
{
    if (note.lengthBeats <= 0.0)
        return;
    const auto frame = [&] (double t) { return std::clamp ((note.lengthBeats * t + note.startBeat - newStart) / newLength, 0.0, 1.0); };
    const double scale = note.lengthBeats / newLength;
    const auto anchor = [&] (int index) {
        if (index < 0)
            return -1;
        return isSecond ? index + joint : std::min (index, joint);
    };
    for (auto lfo : note.pitchLfos)
    {
        lfo.startTime = frame (lfo.startTime);
        lfo.endTime = frame (lfo.endTime);
        if (isSecond)
        {
            lfo.startPitch += offset;
            lfo.endPitch += offset;
        }
        lfo.startAnchor = anchor (lfo.startAnchor);
        lfo.endAnchor = anchor (lfo.endAnchor);
        for (auto& p : lfo.generatedPoints)
        {
            p = movedIntoJoin (p, frame (p.time), scale);
            p.pitch += isSecond ? offset : 0.0;
        }
        out.push_back (std::move (lfo));
    }
}

/** Bridges A's last point `k` and B's first point with one point halfway between them. */
bool joinAtPoints (const RollContext& context, const model::NoteData& a, int k, const model::NoteData& b)
{
    const double newStart = a.startBeat;
    const double newLength = b.startBeat + b.lengthBeats - a.startBeat;
    if (! (newLength > 0.0))
        return false;
    const double offset = notePitch (b) - notePitch (a);
    const auto& pk = a.pitchPoints[(size_t) k];
    const auto& b0 = b.pitchPoints.front();
    const double jointBeat = 0.5 * ((a.startBeat + a.lengthBeats * pk.time) + (b.startBeat + b.lengthBeats * b0.time));
    const double jointTime = (jointBeat - newStart) / newLength;

    model::NoteData joined;
    joined.noteNumber = a.noteNumber;
    joined.microPitch = a.microPitch;
    joined.startBeat = newStart;
    joined.lengthBeats = newLength;
    const auto carry = [&] (const model::NoteData& from, const model::PitchPoint& p, double valueOffset) {
        auto moved = movedIntoJoin (p, (from.startBeat + from.lengthBeats * p.time - newStart) / newLength, from.lengthBeats / newLength);
        moved.pitch += valueOffset;
        joined.pitchPoints.push_back (moved);
    };
    for (int i = 0; i < k; ++i)
        carry (a, a.pitchPoints[(size_t) i], 0.0);
    model::PitchPoint joint;
    joint.time = jointTime;
    joint.pitch = (offset + b0.pitch + pk.pitch) / 2.0;
    joined.pitchPoints.push_back (joint);
    for (size_t i = 1; i < b.pitchPoints.size(); ++i)
        carry (b, b.pitchPoints[i], offset);
    std::stable_sort (joined.pitchPoints.begin(), joined.pitchPoints.end(),
                      [] (const auto& x, const auto& y) { return x.time < y.time; });

    for (int kind = 0; kind < 3; ++kind)
        mergeExpressionLane (joined, { &a, &b }, kind, newStart, newLength);
    takeAttributes (joined, a, b);
    std::vector<model::PitchLfo> lfos;
    carryPitchLfosIntoJoin (a, false, newStart, newLength, offset, k, lfos);
    carryPitchLfosIntoJoin (b, true, newStart, newLength, offset, k, lfos);
    const int lastIndex = (int) joined.pitchPoints.size() - 1;
    for (auto& lfo : lfos)
    {
        lfo.startAnchor = std::min (lfo.startAnchor, lastIndex);
        lfo.endAnchor = std::min (lfo.endAnchor, lastIndex);
    }
    joined.pitchLfos = std::move (lfos);

    int newId = -1;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const auto added = sequence.replaceNotesWithNew ({ a.id, b.id }, { joined });
        newId = added.empty() ? -1 : *added.begin();
        return newId >= 0;
    });
    auto& selection = context.state.selection;
    selection.notes.clear();
    clearPointSelection (selection);
    if (newId >= 0)
    {
        selection.notes.insert (newId);
        selection.primaryId = newId;
        for (int i = 0; i < (int) joined.pitchPoints.size(); ++i)
            if (std::abs (joined.pitchPoints[(size_t) i].time - jointTime) <= 0.001)
            {
                selection.points.insert (newId, i);
                break;
            }
    }
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

/** Merges the selected points of each note into one point at their average time and value. */
bool mergePoints (const RollContext& context, const std::map<int, std::vector<int>>& byNote)
{
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr)
        return false;
    auto& selection = context.state.selection;
    clearPointSelection (selection);
    std::vector<model::NoteData> changed;
    std::vector<std::pair<int, int>> merged;
    const auto notes = sequence->copyNotes();
    for (const auto& [id, chosen] : byNote)
    {
        const auto* found = findIn (notes, id);
        if (found == nullptr || chosen.size() < 2)
            continue;
        auto indexes = chosen;
        std::sort (indexes.begin(), indexes.end());
        auto note = *found;
        const int count = (int) note.pitchPoints.size();
        if (indexes.front() < 0 || indexes.back() >= count)
            continue;
        double time = 0.0, value = 0.0;
        for (int i : indexes)
        {
            time += note.pitchPoints[(size_t) i].time;
            value += note.pitchPoints[(size_t) i].pitch;
        }
        time /= (double) indexes.size();
        value /= (double) indexes.size();
        for (auto i = indexes.rbegin(); i != indexes.rend(); ++i)
            note.pitchPoints.erase (note.pitchPoints.begin() + *i);
        int at = 0;
        for (int i = 0; i < (int) note.pitchPoints.size(); ++i)
            if (note.pitchPoints[(size_t) i].time <= time)
                at = i + 1;
        model::PitchPoint average;
        average.time = time;
        average.pitch = value;
        note.pitchPoints.insert (note.pitchPoints.begin() + at, average);
        note.reanchorLfos();
        note.followLfoAnchors();
        changed.push_back (std::move (note));
        merged.emplace_back (id, at);
    }
    keyedits::asOneStep (context, [&changed] (model::NoteSequence& s) {
        s.replaceNotes (changed);
        return ! changed.empty();
    });
    for (const auto& [id, index] : merged)
        selection.points.insert (id, index);
    context.host.repaintRoll();
    return true;
}
} // namespace

namespace
{
template <typename Note>
bool joinsBefore (const Note& a, const Note& b) noexcept
{
    return a.startBeat < b.startBeat || (a.startBeat == b.startBeat && a.noteNumber < b.noteNumber);
}
} // namespace

void sortForJoin (std::vector<model::NoteData>& notes)
{
    std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return joinsBefore (a, b); });
}

void sortForJoin (NoteRefs& notes)
{
    std::stable_sort (notes.begin(), notes.end(), [] (const auto* a, const auto* b) { return joinsBefore (*a, *b); });
}

JoinPlan planJoin (const NoteRefs& notes, const JoinSettings& settings)
{
    std::vector<NoteRefs> voices;
    if (settings.splitVoices)
        voices = separateVoicesInPlace (notes);
    else
        voices.push_back (notes);

    // Each voice gives either a joined note (made below, in voice order) or its one note as it is.
    JoinPlan plan;
    plan.keptOfVoice.assign (voices.size(), -1);
    plan.madeOfVoice.assign (voices.size(), false);
    for (size_t j = 0; j < voices.size(); ++j)
    {
        const auto& voice = voices[j];
        if (voice.size() == 1)
        {
            plan.keptOfVoice[j] = voice.front()->id;
            continue;
        }
        const auto seed = settings.splitVoices ? voiceSeed ((int) j, settings.seed) : settings.seed;
        if (auto note = joinNotesInPlace (voice, settings, seed))
        {
            for (const auto* n : voice)
                plan.replaced.push_back (n->id);
            plan.made.push_back (std::move (*note));
            plan.madeOfVoice[j] = true;
        }
    }
    std::sort (plan.replaced.begin(), plan.replaced.end());
    return plan;
}

std::vector<int> writeJoin (model::NoteSequence& sequence, JoinPlan& plan, const std::set<int>& leaving)
{
    std::vector<int> newIds;
    if (! plan.made.empty())
    {
        const auto added = sequence.replaceNotesWithNew (leaving, std::move (plan.made));
        newIds.assign (added.begin(), added.end()); // ids rise in the order the notes were added
    }
    plan.made.clear();
    std::vector<int> result;
    size_t next = 0;
    for (size_t j = 0; j < plan.keptOfVoice.size(); ++j)
    {
        if (plan.keptOfVoice[j] >= 0)
            result.push_back (plan.keptOfVoice[j]);
        else if (plan.madeOfVoice[j] && next < newIds.size())
            result.push_back (newIds[next++]);
    }
    return result;
}

std::vector<int> joinInto (model::NoteSequence& sequence, const NoteRefs& notes, const JoinSettings& settings)
{
    auto plan = planJoin (notes, settings);
    return writeJoin (sequence, plan, { plan.replaced.begin(), plan.replaced.end() });
}

std::vector<int> joinInto (model::NoteSequence& sequence, const std::vector<model::NoteData>& notes, const JoinSettings& settings)
{
    return joinInto (sequence, refsOf (notes), settings);
}

bool applyJoin (const RollContext& context)
{
    auto& selection = context.state.selection;
    auto* sequence = keyedits::sequenceOf (context);
    if (selection.notes.size() < 2 || sequence == nullptr)
        return false;
    // The notes are read in the sequence's cells, which the list held here keeps alive while the
    // join takes them out: a copy of every note of the sketch was most of what a join of a big
    // selection cost.
    const auto cells = sequence->shareNoteCells();
    NoteRefs notes;
    for (std::size_t i = 0; cells != nullptr && i < cells->size(); ++i)
        if (const auto& cell = (*cells)[i]; cell != nullptr && selection.notes.contains (cell->id))
            notes.push_back (cell.get());
    sortForJoin (notes);
    if (notes.size() < 2)
        return false;

    const auto& settings = context.registries.folderStates.get<JoinState>().settings;
    std::vector<int> result;
    keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        result = joinInto (s, notes, settings);
        return true;
    });
    selectJoined (selection, result);
    context.model.syncNotes();
    // A join that made no note says why, rather than doing nothing in silence. A voice of one
    // note keeps its id: a new id is one that none of the joined notes had.
    std::vector<int> joinedIds;
    joinedIds.reserve (notes.size());
    for (const auto* n : notes)
        joinedIds.push_back (n->id);
    std::sort (joinedIds.begin(), joinedIds.end());
    const bool joinedAny = std::any_of (result.begin(), result.end(), [&joinedIds] (int id) {
        return ! std::binary_search (joinedIds.begin(), joinedIds.end(), id);
    });
    if (! joinedAny)
        context.state.panels.warning.show ("Join", nothingJoinedReason (context, notes, settings));
    context.host.repaintRoll();
    return true;
}

bool joinSelection (const RollContext& context)
{
    auto& selection = context.state.selection;
    auto* sequence = keyedits::sequenceOf (context);
    if (selection.points.size() < 2 || sequence == nullptr)
        return false;
    std::map<int, std::vector<int>> byNote;
    for (const auto& [id, index] : selection.points)
        byNote[id].push_back (index);
    if (byNote.size() == 1)
        return mergePoints (context, byNote);

    const auto& settings = context.registries.folderStates.get<JoinState>().settings;
    if (! settings.splitVoices && selection.points.size() == 2)
    {
        const auto first = *selection.points.begin();
        const auto second = *std::next (selection.points.begin());
        const auto notes = sequence->copyNotes();
        const auto* p = findIn (notes, first.first);
        const auto* q = findIn (notes, second.first);
        if (p != nullptr && q != nullptr && ! p->pitchPoints.empty() && ! q->pitchPoints.empty())
        {
            const model::NoteData *a = nullptr, *b = nullptr;
            int k = -1;
            if (first.second == lastPointIndex (*p) && second.second == 0)
            {
                a = p;
                b = q;
                k = first.second;
            }
            else if (second.second == lastPointIndex (*q) && first.second == 0)
            {
                a = q;
                b = p;
                k = second.second;
            }
            // Only a note that starts once the other has ended can be bridged: an earlier one would
            // put its points before the new note's start. Such a pair joins as whole notes instead.
            if (a != nullptr && b->startBeat >= a->startBeat + a->lengthBeats - 1.0e-9)
                return joinAtPoints (context, *a, k, *b);
        }
    }
    selection.notes.clear();
    for (const auto& entry : byNote)
        selection.notes.insert (entry.first);
    selection.primaryId = byNote.begin()->first;
    clearPointSelection (selection);
    applyJoin (context);
    return true;
}

void registerJoin (RollRegistries& r)
{
    // The join key: with the Point tool and several points selected it joins the points, else the
    // selected notes; with fewer than two it does nothing but is still the join key's. The note
    // menu's "Join Points" (no key press) joins the selected points whatever the tool.
    r.commands.add ("joinPoints", "Join Points", CommandKeys::ofAction ("quickJoin"), [] (const RollContext& c, const juce::KeyPress& key) {
        const bool fromMenu = key == juce::KeyPress();
        if ((! fromMenu && c.state.tool.tool != toolPoint) || c.state.selection.points.size() < 2)
            return false;
        if (! keyedits::heldByDrag (c))
            joinSelection (c);
        return true;
    });
    r.commands.add ("quickJoin", "Join", CommandKeys::ofAction ("quickJoin"), [] (const RollContext& c, const juce::KeyPress&) {
        if (! keyedits::heldByDrag (c))
            applyJoin (c);
        return true;
    });
}
} // namespace glimmerkey::pianoroll::join
