/*
 * Joins two notes when an Alt press lands near the start of the second while the last pitch point
 * of the first is selected. The press is tested step by step, and a false return before any edit
 * leaves it free for other handling. Once source, target and place fit, the press is consumed,
 * even if the join is refused or yields nothing.
 */
#include "pianoroll/curves/AltClickJoin.h"

#include "model/NoteSequence.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int joinToastMs = 4000;

/** The first note, in the point selection's order, whose selected point is its last one. */
int joinSource (const RollContext& context)
{
    // Ids whose note is gone are passed over. A note with three points matches only on index 2, so
    // selecting an earlier point of it does not make it a source.
    for (const auto& [noteId, index] : context.state.selection.points)
        if (const auto* n = context.model.notes().findById (noteId);
            n != nullptr && ! n->pitchPoints.empty() && index == (int) n->pitchPoints.size() - 1)
            return noteId;
    return -1;
}
} // namespace

bool pressAltClickJoin (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    const auto& state = context.state;
    const auto g = context.surface.geometry();
    if (! m.isLeftButtonDown() || ! m.isAltDown() || m.isCtrlDown() || m.isShiftDown() || state.lfo.envelopeEdit.isSet()
        || state.tool.expressionLaneInEdit != 0 || state.selection.points.empty() || ! std::isfinite (press.x)
        || ! std::isfinite (press.y) || press.x <= g.noteGridArea().getX() || press.y <= g.noteGridArea().getY())
        return false;
    const int source = joinSource (context);
    const int target = source >= 0 ? hits::noteIdAt (context, press.x, press.y) : -1;
    if (target < 0 || target == source)
        return false;
    const auto* from = context.model.notes().findById (source);
    const auto* to = context.model.notes().findById (target);
    if (from == nullptr || to == nullptr)
        return false;
    // Only the start of the other note joins (its first third, at least 12 px of it).
    const float xs = g.beatToX (to->startBeat), xe = g.beatToX (to->startBeat + to->lengthBeats);
    // At a UI scale of 1, a 90 px note accepts the first 30 px; a 30 px note accepts 12 px,
    // because its third would be only 10.
    if (press.x > xs + juce::jmax (12.0f * g.uiScale(), (xe - xs) / 3.0f))
        return false;
    // The small tolerance lets notes that touch count as following each other despite rounding: an
    // end at 4.0000005 still joins a start at 4.
    if (from->startBeat + from->lengthBeats > to->startBeat + 0.000001)
    {
        context.showToast ("Join: the other note must start after this one ends", joinToastMs);
        context.host.repaintRoll();
        return true;
    }
    // Copies, because the join edits the sequence while it still needs both notes as they were.
    std::vector<model::NoteData> notes { *from, *to };
    join::sortForJoin (notes);
    const auto& settings = context.registries.folderStates.get<JoinState>().settings;
    std::vector<int> joined;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        joined = join::joinInto (sequence, notes, settings);
        // Tells the undo step whether the join produced anything.
        return ! joined.empty();
    });
    // Selection and toast follow only a join that left exactly one note.
    if (joined.size() == 1)
    {
        join::selectJoined (context.state.selection, joined);
        context.model.syncNotes();
        context.showToast ("Joined", joinToastMs);
    }
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
