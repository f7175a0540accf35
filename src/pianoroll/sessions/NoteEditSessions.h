#pragma once

#include "model/sequence/NoteCellList.h"
#include "pianoroll/sessions/RollSessions.h"

#include <memory>
#include <string>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The Quantize and Groove kinds of edit session: which notes each keeps and what else it puts
    back. Their dialogs open through openDialogSession with these (the groove's from tidy's
    grooveSession::open). */
namespace noteEditSessions
{
inline const std::string quantizeKind = "quantize";
inline const std::string grooveKind = "groove";

/** The selected notes (ids in the selection set; the primary note alone does not count) in the
    roll's note order, taken from the roll's copy after bringing it up to date, so a snapshot never
    holds a note older than the model's. */
RollSessions::NoteList selectedNotes (const RollContext& context);

/** selectedNotes(), with the roll's cell of each (the model's own, which the note was copied
    from) in `cells`, parallel to them. */
RollSessions::NoteList selectedNotes (const RollContext& context, std::vector<model::NoteCellList::Cell>& cells);

/** Gives a dialog kind the selected notes for its snapshot, and tells its session, once open,
    the cells they were copied from: its first preview then knows the notes still as opened by
    their cells instead of comparing every note, curves and all, with its copy. */
template <typename Kind>
void snapshotSelectedNotes (Kind& kind, const RollSessions& sessions, const RollContext& context)
{
    auto cells = std::make_shared<std::vector<model::NoteCellList::Cell>>();
    const auto* c = &context;
    kind.takeSnapshot = [c, cells] { return selectedNotes (*c, *cells); };
    kind.opened = [all = &sessions, name = kind.name, cells] (const RollSessions::NoteList&) {
        if (auto* session = all->find (name))
            session->edit.knowOpeningCells (std::move (*cells));
        cells->clear();
    };
}

/** The groove kind's side changes: the roll's groove when the session opens goes back when it is
    cancelled (and while it steps aside), and the grid draws the groove's lines stronger until it
    closes. Made when a groove session opens. */
RollSessions::SideChanges grooveSideChanges (const RollContext& context);

/** Opens the quantize kind's session on the roll's model, over the selected notes; null when none
    is selected (an open one is cancelled either way). */
RollSessions::Session* openQuantize (RollSessions& sessions, const RollContext& context);
} // namespace noteEditSessions
} // namespace glimmerkey::pianoroll
