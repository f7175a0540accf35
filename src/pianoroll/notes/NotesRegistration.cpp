#include "pianoroll/notes/NotesRegistration.h"
#include "pianoroll/notes/SelectionBoxHover.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/notes/HighlightPress.h"
#include "pianoroll/notes/AuditionExpression.h"
#include "pianoroll/notes/EndGripGesture.h"
#include "pianoroll/notes/BoxSelectGesture.h"
#include "pianoroll/notes/NewNoteGesture.h"
#include "pianoroll/notes/NoteMoveGesture.h"
#include "pianoroll/notes/NoteResizeGesture.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/notes/PencilPresses.h"
#include "pianoroll/notes/PointBoxGesture.h"
#include "pianoroll/notes/PointInsertClickGesture.h"
#include "pianoroll/notes/SelectionMoveGesture.h"
#include "pianoroll/notes/QuickDelete.h"
#include "pianoroll/notes/SelectionBoxPainting.h"
#include "pianoroll/notes/SelectionButtons.h"
#include "pianoroll/notes/SelectionStretchGesture.h"
#include "pianoroll/notes/WarpHint.h"

namespace glimmerkey::pianoroll
{
void registerNotes (RollRegistries& r)
{
    r.gestureKinds.add (noteMoveKind);
    r.gestureKinds.add (noteResizeKind);
    r.gestureKinds.add (newNoteDragKind);
    r.gestureKinds.add (boxSelectKind);
    r.gestureKinds.add (selectionStretchKind);
    r.gestureKinds.add (pointBoxKind);
    r.gestureKinds.add (endGripDragKind);
    r.gestureKinds.add (pointInsertClickKind);
    r.gestureKinds.add (selectionMoveKind);
    r.presses.bind ("selectionBoxHandles", pressSelectionBoxHandle);
    r.presses.bind ("pointBoxHandles", pressPointBoxHandle);
    r.presses.bind ("warpHint", warpHint::press);
    r.hover.bindMove ("warpHint", warpHint::hover);
    r.presses.bind ("selectionButtons", selectionButtons::press);
    r.hover.bindMove ("selectionButtons", selectionButtons::hover);
    r.hover.bindMove ("selectionBoxes", selectionBoxHover::hover);
    r.presses.bind ("highlight", pressHighlightTool);
    r.presses.bind ("pencilNote", pressPencilOnNote);
    r.presses.bind ("pencilEmptyGrid", pressPencilOnEmptyGrid);
    // The right-button press that arms a quick delete (the "rightPress" slot) is not built yet;
    // its releases are.
    r.releases.bind ("quickDeleteNote", releaseQuickDeleteNote);
    r.releases.bind ("quickDeletePoint", releaseQuickDeletePoint);
    r.releases.bind ("pointMenu", releasePointMenu);
    // The note menu's release step is the commands folder's: it opens the menu a quick-delete
    // press held too long armed (releaseNoteMenu) as well as a right press's.
    r.paintPasses.bind ("drawHighlightRect", selectionBoxPainting::drawHighlightRect);
    r.paintPasses.bind ("drawSelectionBoundingBox", selectionBoxPainting::drawSelectionBoundingBox);
    r.paintPasses.bind ("drawPointSelectionBoundingBox", selectionBoxPainting::drawPointSelectionBoundingBox);
    // Auditions of several notes at once (a chord, the selection) give each channel the new-note
    // expression ahead of its note-on.
    r.folderStates.get<NotesState>().sendAuditionExpression = [] (const RollContext& context, const model::NoteData&, int channel) {
        auditionexpression::sendDefaults (context, channel);
    };
}
} // namespace glimmerkey::pianoroll
