/*
 * Connects the gestures to the roll by adding their kinds and binding handler functions to named
 * slots of the press, drag, release and double-click routers. A slot name belongs to its router,
 * so "longPress" stands for a different function in each of three routers. The wheel steps are
 * bound by a function of their own.
 */
#include "pianoroll/gestures/GesturesRegistration.h"

#include "pianoroll/core/HandleHolds.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/gestures/GestureSlotSteps.h"
#include "pianoroll/gestures/KeyAuditionGesture.h"
#include "pianoroll/gestures/KeyWidthGesture.h"
#include "pianoroll/gestures/PerformRelease.h"
#include "pianoroll/gestures/PressEdit.h"
#include "pianoroll/gestures/RollWheelSteps.h"
#include "pianoroll/gestures/SeekGesture.h"
#include "pianoroll/gestures/TimelineGestures.h"
#include "pianoroll/gestures/ViewDragGesture.h"

namespace glimmerkey::pianoroll
{
void registerGestures (RollRegistries& r)
{
    // Kinds such as pianoKeysPlayKind are inline constexpr, so the object added here is the very
    // one that the gesture's kind() refers to.
    r.gestureKinds.add (playStartDragKind);
    r.gestureKinds.add (splitterDragKind);
    r.gestureKinds.add (pianoKeysPlayKind);
    r.gestureKinds.add (timeRangeKind);
    r.gestureKinds.add (loopFlagDragKind);
    r.gestureKinds.add (triggerCueDragKind);
    r.gestureKinds.add (viewDragKind);
    r.presses.bind ("middleButton", pressMiddleButtonView);
    // An edit a grid slot makes before the gesture that serves the press exists ends with it.
    r.presses.setGridPressHooks (pressEdit::pressStarts, pressEdit::pressEnds);
    r.drags.bind ("activeGesture", slotSteps::dragActiveGesture);
    r.drags.bind ("longPress", holds::dragWhileHeld);
    // The entry and longPress steps only tidy up and let the release go on, whereas activeGesture
    // and overlay can answer thenTail.
    r.releases.bind ("entry", slotSteps::releaseEntry);
    r.releases.bind ("longPress", slotSteps::releaseLongPress);
    r.releases.bind ("activeGesture", slotSteps::releaseActiveGesture);
    r.releases.bind ("overlay", slotSteps::releaseUnderOverlay);
    r.releases.bind ("performNote", releasePerformNote);
    r.releases.bind ("performRecording", releasePerformRecording);
    // This guard always lets the double-click continue; it is bound for its side effect of
    // cancelling the hold.
    r.doubleClicks.bind ("longPress", slotSteps::doubleClickDisarmsHold);
    r.doubleClicks.bind ("holdErase", slotSteps::doubleClickWhileErasing);
    r.doubleClicks.bind ("overlays", slotSteps::doubleClickUnderOverlay);
    r.doubleClicks.bind ("timelineStrip", doubleClickClearsTimeRange);
    r.doubleClicks.bind ("outsideGrid", slotSteps::doubleClickOutsideGrid);
    registerRollWheelSteps (r.wheelSteps);
}
} // namespace glimmerkey::pianoroll
