#pragma once

#include "pianoroll/commands/join/NoteJoin.h"

#include <set>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;
struct RollSelection;

/** What the roll keeps of joining: the settings every join uses. */
struct JoinState
{
    join::JoinSettings settings;
};

namespace join
{
/** Writes the join of `notes` (sorted by start, then note number) into `sequence` with no undo
    step of its own: each voice of two or more notes (or, in "Plain", all of them) becomes one new
    note. The ids of the result in voice order: new notes, and voices of one note as they were. */
std::vector<int> joinInto (model::NoteSequence& sequence, const std::vector<model::NoteData>& notes, const JoinSettings& settings);
/** The same of notes read in place. */
std::vector<int> joinInto (model::NoteSequence& sequence, const NoteRefs& notes, const JoinSettings& settings);

/** A join worked out and not yet written: the notes it makes, in voice order, and the notes they
    replace. A panel that shows one join after another compares what two of them take out. */
struct JoinPlan
{
    std::vector<int> replaced;         ///< the ids of the notes the new ones stand for, ascending
    std::vector<model::NoteData> made; ///< without ids: the sequence gives them theirs
    std::vector<int> keptOfVoice;      ///< per voice: the id of its one note, kept as it is, or -1
    std::vector<bool> madeOfVoice;     ///< per voice: whether it became one of `made`
};

/** The join of `notes` (sorted by start, then note number) with these settings, as joinInto
    writes it. */
JoinPlan planJoin (const NoteRefs& notes, const JoinSettings& settings);

/** Writes a plan: the notes with the ids `leaving` go out and its notes come in with fresh ids
    (moved out of the plan), in one publish. The result's ids as joinInto gives them. */
std::vector<int> writeJoin (model::NoteSequence& sequence, JoinPlan& plan, const std::set<int>& leaving);

/** The notes to join sorted as every join takes them: by start, then by note number. */
void sortForJoin (std::vector<model::NoteData>& notes);
void sortForJoin (NoteRefs& notes);

/** The result of a join becomes the selection (its first note the primary); the selected points
    and segments go, as they may name notes that are gone. */
void selectJoined (RollSelection& selection, const std::vector<int>& ids);

/** Joins the selected notes with the roll's settings, one voice at a time ("Smart") or all into one
    note ("Plain"): one undo step; the joined notes (and voices of one note, unchanged) become the
    selection. False, changing nothing, with fewer than two selected notes. */
bool applyJoin (const RollContext& context);

/** The join of selected pitch points: points on several notes join those notes as above; in
    "Plain", the last point of one note and the first of a later one bridge the two notes through
    one point halfway between them; several points of one note merge into one point at their
    average. One undo step; nothing with fewer than two selected points. */
bool joinSelection (const RollContext& context);

/** Binds the join key ("quickJoin") and the point join ("joinPoints") of the command table. */
void registerJoin (RollRegistries& registries);
} // namespace join
} // namespace glimmerkey::pianoroll
