/*
 * Holds the shared steps for drags, releases and double-clicks that belong to no single gesture. A
 * release or drag step answers goOn when the event is not its own; the entry and long-press steps
 * do their clean-up and still answer goOn. Drags and releases of a running gesture are passed to
 * the gesture slot, and the release also decides whether the preview channel must be silenced.
 */
#include "pianoroll/gestures/GestureSlotSteps.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "processor/LocalPlayback.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingTransport.h"

#include <cstring>

namespace glimmerkey::pianoroll::slotSteps
{
ReleaseOutcome releaseEntry (const RollContext& context, const RollPress&)
{
    context.hooks.clearModifierTip();
    return ReleaseOutcome::goOn;
}

ReleaseOutcome releaseLongPress (const RollContext& context, const RollPress&)
{
    auto& hold = context.state.gesture.hold;
    // The repaint is requested only when a hold was really pending, so ordinary releases cost
    // nothing extra here.
    if (hold.kind != 0)
    {
        hold.cancel();
        context.host.repaintRoll();
    }
    return ReleaseOutcome::goOn;
}

namespace
{
// JUCE counts MIDI channels from 1, so this is the last one; KeyAuditionGesture plays its keys on
// it as well.
constexpr int previewChannel = 16;

/** The preview a drag sounded ends with its channel silenced (all sound and all notes off), so no
    tail of the preview instrument rings on; a pitch-point drag while the sketch plays leaves the
    channel alone. */
bool releaseSilencesPreview (const RollContext& context)
{
    auto* processor = processor::transportFacet (context.services.processor);
    // A negative dragAuditionPitch means the drag sounded no preview, so there is nothing to
    // silence.
    if (processor == nullptr || context.state.audition.dragAuditionPitch < 0)
        return false;
    const auto* kind = context.state.gesture.activeKind;
    // The kind is matched by its name text, so renaming that kind without changing this string
    // would make its release silence the channel during playback.
    const bool pointDrag = kind != nullptr && std::strcmp (kind->name, "pitchPointDrag") == 0;
    const bool playing = processor->hostPlaying() || processor->localPlaying();
    return ! (pointDrag && playing);
}

void silencePreviewChannel (const RollContext& context)
{
    if (auto* processor = processor::midiFacet (context.services.processor))
    {
        processor->postEditorMidi (juce::MidiMessage::allSoundOff (previewChannel));
        processor->postEditorMidi (juce::MidiMessage::allNotesOff (previewChannel));
    }
}
} // namespace

ReleaseOutcome releaseActiveGesture (const RollContext& context, const RollPress& release)
{
    if (! context.gestures.isActive())
        return ReleaseOutcome::goOn;
    // Decided before end runs, because the answer depends on activeKind and dragAuditionPitch,
    // which the ending gesture may reset. The silencing itself comes after end, so it follows
    // whatever the gesture posts last.
    const bool silence = releaseSilencesPreview (context);
    context.gestures.end (context, release);
    if (silence)
        silencePreviewChannel (context);
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}

ReleaseOutcome releaseUnderOverlay (const RollContext& context, const RollPress&)
{
    if (! isOverlayOpen (context.state))
        return ReleaseOutcome::goOn;
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}

DragOutcome dragActiveGesture (const RollContext& context, const RollPress& drag)
{
    if (! context.gestures.isActive())
        return DragOutcome::goOn;
    context.gestures.drag (context, drag);
    // No repaint is asked for here: a gesture requests its own when a drag changes something, as
    // EditingGesture and KeyWidthGesture do.
    return DragOutcome::takenNoRepaint;
}
bool doubleClickDisarmsHold (const RollContext& context, const RollPress&)
{
    context.state.gesture.hold.cancel();
    return false;
}

bool doubleClickWhileErasing (const RollContext& context, const RollPress&)
{
    return context.state.tool.holdErase;
}

bool doubleClickUnderOverlay (const RollContext& context, const RollPress&)
{
    return isOverlayOpen (context.state);
}

bool doubleClickOutsideGrid (const RollContext& context, const RollPress& press)
{
    const auto g = context.surface.geometry();
    // Only the left and top edges are tested, and a press exactly on either edge counts as inside
    // the grid.
    return press.x < (float) g.keyboardWidth() || press.y < g.noteGridArea().getY();
}
} // namespace glimmerkey::pianoroll::slotSteps
