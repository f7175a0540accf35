#include "pianoroll/press/PressedNoteBookkeeping.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/NotesState.h"

namespace glimmerkey::pianoroll
{
bool rememberPrimaryNoteLength (const RollContext& context, const RollPress& press)
{
    auto& notes = context.registries.folderStates.get<NotesState>();
    const auto& selection = context.state.selection;
    const int primary = selection.primaryId;
    // The second press of a double-click keeps what the first one found: that press selected the
    // note the double-click is about.
    if (press.clicks <= 1)
    {
        const int id = hits::noteIdAt (context, press.x, press.y);
        notes.pressSelectedNewNote = id >= 0 && id != primary && ! selection.isSelected (id);
    }
    if (primary < 0)
        return false;
    if (const auto* note = context.model.notes().findById (primary))
        notes.lastNoteLength = note->lengthBeats;
    return false;
}
} // namespace glimmerkey::pianoroll
