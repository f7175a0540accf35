#include "pianoroll/stamps/StampChordOffer.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"

namespace glimmerkey::pianoroll
{
std::vector<model::NoteData> stampOfferedChord (const RollContext& context)
{
    const auto& state = context.state;
    const auto& stamp = stampStateOf (context);
    // Selecting, moving or erasing with the tool hides what it offers until the release.
    if (state.tool.tool != toolStamp || stamp.panelTab != 0 || stamp.gestureActive || context.gestures.isActive()
        || context.registries.folderStates.get<CustomChordEditorState>().open)
        return {};
    if (const auto* root = stampRootNote (context))
        return chordWithRoot (context, *root);

    // The pointer must be over the grid itself, clear of the panel.
    const auto grid = context.surface.layout().grid;
    const juce::Point<float> pointer (stamp.ghostX, stamp.ghostY);
    if (! (pointer.x > grid.getX() && pointer.y > grid.getY()) || ! grid.contains (pointer)
        || (! stamp.panelBounds.isEmpty() && stamp.panelBounds.contains (pointer)))
        return {};
    // Over a note (not one of several selected) the chord is the one a press there would build.
    if (! context.registries.folderStates.get<StampStrokeState>().active && stampChordIntervals (stamp).size() >= 2)
    {
        const int id = hits::noteIdAt (context, pointer.x, pointer.y);
        const auto& selected = state.selection.notes;
        if (id >= 0 && ! (selected.size() >= 2 && selected.contains (id)))
            if (const auto* note = context.model.notes().findById (id))
                return chordWithRoot (context, *note);
    }
    std::vector<model::NoteData> notes;
    double start = 0.0, length = 0.0;
    if (! buildStampGhostNotes (context, notes, start, length))
        return {};
    return notes;
}
} // namespace glimmerkey::pianoroll
