#include "pianoroll/press/PressedNoteBookkeeping.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/NotesState.h"

namespace glimmerkey::pianoroll
{
bool rememberPrimaryNoteLength (const RollContext& context, const RollPress&)
{
    const int primary = context.state.selection.primaryId;
    if (primary < 0)
        return false;
    if (const auto* note = context.model.notes().findById (primary))
        context.registries.folderStates.get<NotesState>().lastNoteLength = note->lengthBeats;
    return false;
}
} // namespace glimmerkey::pianoroll
