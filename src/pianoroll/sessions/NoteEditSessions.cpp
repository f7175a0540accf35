#include "pianoroll/sessions/NoteEditSessions.h"

#include "model/NoteSequence.h"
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
RollSessions::NoteList selectedNotes (const RollContext& context)
{
    context.model.syncNotes();
    RollSessions::NoteList notes;
    const auto& selected = context.state.selection.notes;
    if (selected.empty())
        return notes;
    const auto& all = context.model.notes();
    notes.reserve (std::min (selected.size(), all.size()));
    forEachNoteWithIdIn (all, selected.asSet(), [&notes] (std::size_t, const model::NoteData& note) { notes.push_back (note); });
    return notes;
}

RollSessions::SideChanges grooveSideChanges (const RollContext& context)
{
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
    return sessions.open (quantizeKind, *sequence, [&context] { return selectedNotes (context); }, {}, true);
}
} // namespace glimmerkey::pianoroll::noteEditSessions
