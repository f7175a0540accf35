#include "pianoroll/paint/PaintUpkeep.h"

#include "pianoroll/core/NoteDesign.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/paint/QuickActionBar.h"
#include "pianoroll/paint/RepeatSpan.h"
#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::pianoroll
{
void paintUpkeep (const RollContext& context)
{
    // A slide still moving (or waiting to close) asks for the next frame itself.
    if (advanceQuickBarSlides (context.state, (double) context.nowMs()))
        context.host.repaintRoll();
    clampHelpScroll (context.state, context.surface.geometry(), *context.services.shortcuts);
    syncRepeatSpan (context.state, context.model.notes());
    noteDesign::trackPrimaryChannel (context);
    // A speed panel stays open only on the LFO whose envelope is being edited.
    auto& lfo = context.state.lfo;
    if (lfo.speedPanel.isSet() && ! lfo.envelopeEdit.is (lfo.speedPanel.noteId, lfo.speedPanel.index))
        lfo.speedPanel.clear();
}
} // namespace glimmerkey::pianoroll
