/*
 * Supplies what the quantize and groove edit sessions start from. Both selectedNotes() overloads
 * go through one helper that syncs the roll's copy of the model and then picks out the selected
 * notes. openQuantize() hands that to RollSessions as the snapshot, while grooveSideChanges()
 * returns callbacks that RollSessions runs when a session steps aside, steps back or closes.
 */
#include "pianoroll/sessions/NoteEditSessions.h"

#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/NotesWithIds.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll::noteEditSessions
{
namespace
{
/** The selected notes, and (when asked for) the roll's cell of each beside them. */
RollSessions::NoteList takeSelected (const RollContext& context, std::vector<model::NoteCellList::Cell>* cells)
{
    context.model.syncNotes();
    RollSessions::NoteList notes;
    if (cells != nullptr)
        cells->clear();
    const auto& selected = context.state.selection.notes;
    if (selected.empty())
        return notes;
    const auto& all = context.model.notes();
    const auto& shared = all.sharedCells();
    // Cells are matched to notes by place, so a missing or differently sized cell list is
    // unusable: the caller's vector then stays empty, as cleared above, and the notes are still
    // returned.
    if (shared == nullptr || shared->size() != all.size())
        cells = nullptr;
    notes.reserve (std::min (selected.size(), all.size()));
    if (cells != nullptr)
        cells->reserve (notes.capacity());
    forEachNoteWithIdIn (all, selected.asSet(), [&] (std::size_t place, const model::NoteData& note) {
        notes.push_back (note);
        if (cells != nullptr)
            cells->push_back ((*shared)[place]);
    });
    return notes;
}
} // namespace

RollSessions::NoteList selectedNotes (const RollContext& context)
{
    return takeSelected (context, nullptr);
}

RollSessions::NoteList selectedNotes (const RollContext& context, std::vector<model::NoteCellList::Cell>& cells)
{
    return takeSelected (context, &cells);
}

RollSessions::SideChanges grooveSideChanges (const RollContext& context)
{
    // Shared by takeBack, which fills `live`, and putBack, which reads it, so putBack relies on a
    // takeBack before it.
    struct Grooves
    {
        engines::GrooveSettings atOpening, live;
    };
    auto grooves = std::make_shared<Grooves>();
    grooves->atOpening = context.state.groove.current;
    context.state.groove.dialogOpen = true;
    const auto* c = &context;

    RollSessions::SideChanges side;
    side.takeBack = [c, grooves] {
        // Read before setGroove: opened on groove A and now at B, this keeps B, sets A, and
        // putBack later sets B again.
        grooves->live = c->state.groove.current;
        // Into the sequence too: playback and the undo history see the groove of the opening.
        grooveLink::setGroove (*c, grooves->atOpening);
    };
    side.putBack = [c, grooves] { grooveLink::setGroove (*c, grooves->live); };
    side.closed = [c] {
        c->state.groove.dialogOpen = false;
        c->state.layoutStale = true;
        c->host.repaintRoll();
    };
    return side;
}

RollSessions::Session* openQuantize (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    // No side changes; the final true makes an empty selection open nothing and return null.
    return sessions.open (quantizeKind, *sequence, [&context] { return selectedNotes (context); }, {}, true);
}
} // namespace glimmerkey::pianoroll::noteEditSessions
