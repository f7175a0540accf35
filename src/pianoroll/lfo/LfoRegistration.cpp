/*
 * Binds the pitch LFO presses, double-click, hover and gesture kinds to the roll's registries
 * under fixed names, and gives the notes' state a callback that starts a depth drag. The handlers
 * keep no state here: each works on the context it is called with.
 */
#include "pianoroll/lfo/LfoRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/lfo/LfoEnvelopeDoubleClick.h"
#include "pianoroll/lfo/LfoEnvelopeDrag.h"
#include "pianoroll/lfo/LfoGestures.h"
#include "pianoroll/lfo/LfoHover.h"
#include "pianoroll/lfo/LfoInPlacePresses.h"
#include "pianoroll/lfo/LfoPresses.h"

namespace glimmerkey::pianoroll
{
void registerLfo (RollRegistries& r)
{
    r.gestureKinds.add (lfoDrawKind);
    r.gestureKinds.add (lfoScaleKind);
    r.gestureKinds.add (lfoEnvelopeDragKind);
    r.presses.bind ("pencilLfo", pressPitchLfo);
    r.doubleClicks.bind ("activeLfoEnvelope", lfoenvelope::addDepthPoint);
    r.presses.bind ("lfoInPlace", pressLfoInPlace);
    r.hover.bindMove ("lfoControls", hoverPitchLfo);
    r.hover.bindExit ("lfoHoverMarks", [] (const RollContext& context) { forgetLfoHoverMarks (context); });
    // The band of an LFO is its body: a press there drags its depth, once past 5 px.
    r.folderStates.get<NotesState>().grabLfoBand = [] (const RollContext& context, int noteId, int lfoIndex, const RollPress& press) {
        // There is no hit test here: the caller picks the note and LFO, and the press is always
        // taken. It is the same depth gesture the depth handle starts, so both drags share one
        // behaviour.
        context.gestures.begin (context, std::make_unique<LfoScaleGesture> (context, noteId, lfoIndex, LfoScaleGesture::Mode::depth, press));
        context.host.repaintRoll();
        return true;
    };
}
} // namespace glimmerkey::pianoroll
