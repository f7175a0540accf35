#pragma once

#include "pianoroll/sessions/RollSessions.h"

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

/** The groove kind's side changes: the roll's groove when the session opens goes back when it is
    cancelled (and while it steps aside), and the grid draws the groove's lines stronger until it
    closes. Made when a groove session opens. */
RollSessions::SideChanges grooveSideChanges (const RollContext& context);

/** Opens the quantize kind's session on the roll's model, over the selected notes; null when none
    is selected (an open one is cancelled either way). */
RollSessions::Session* openQuantize (RollSessions& sessions, const RollContext& context);
} // namespace noteEditSessions
} // namespace glimmerkey::pianoroll
