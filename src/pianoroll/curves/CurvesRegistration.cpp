/*
 * Connects the curve presses, drags, releases, hover and snap guide painting to the roll's
 * registries, where they are bound by name. Two entries go into state owned by other folders
 * instead: a factory for segment drags and the function that opens the point menu. Two lambdas
 * carry logic of their own, one for the order of grid gestures and one for painting from shared
 * guide state.
 */
#include "pianoroll/curves/CurvesRegistration.h"

#include "model/EditTransaction.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/curves/AddedPointGesture.h"
#include "pianoroll/curves/AltClickJoin.h"
#include "pianoroll/curves/CurveDoubleClicks.h"
#include "pianoroll/curves/CurveHover.h"
#include "pianoroll/curves/CurvePresses.h"
#include "pianoroll/curves/HandleDragGesture.h"
#include "pianoroll/curves/PencilPreChecks.h"
#include "pianoroll/curves/PointBoxSelect.h"
#include "pianoroll/curves/PointEnds.h"
#include "pianoroll/curves/PointMenu.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/curves/SegmentArming.h"
#include "pianoroll/curves/SegmentBendGesture.h"
#include "pianoroll/curves/SegmentDragGesture.h"
#include "pianoroll/curves/SegmentPick.h"
#include "pianoroll/curves/SnapGuide.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/scan/ScanOffsetDrag.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/notes/QuickDelete.h"

namespace glimmerkey::pianoroll
{
void registerCurves (RollRegistries& r)
{
    r.gestureKinds.add (pitchPointDragKind);
    r.gestureKinds.add (curveHandleDragKind);
    r.gestureKinds.add (segmentBendKind);
    r.gestureKinds.add (segmentDragKind);
    r.gestureKinds.add (addedPointKind);
    r.gestureKinds.add (segmentPickKind);
    // Ownership of the caller's transaction passes through the factory into the new gesture, so
    // the caller no longer holds it after the call.
    r.folderStates.get<NotesState>().segmentDrag = [] (const RollContext& context, int noteId, int first, float x, float y,
                                                       std::unique_ptr<model::EditTransaction> transaction) {
        return std::unique_ptr<RollGesture> (
            std::make_unique<SegmentDragGesture> (context, noteId, first, juce::Point<float> { x, y }, std::move (transaction)));
    };
    r.timerSteps.bind ("segmentHold", finishSegmentHold);
    r.folderStates.get<QuickDeleteState>().showPointMenu = pointMenu::show;
    r.presses.bind ("middleButtonCurves", pressMiddleButton);
    r.presses.bind ("gridGestures", [] (const RollContext& context, const RollPress& press) {
        // Runs ahead of the handlers and cannot take the press: the lambda's result comes from the
        // chain below alone.
        segmentarming::arm (context, press);
        // The order is the priority. The first handler to return true takes the press and the ones
        // after it are not called.
        return scanOffsetDrag::press (context, press) || pressAltClickJoin (context, press) || pressRightPointBox (context, press);
    });
    r.presses.bind ("pencilPointEnds", pointEnds::press);
    r.presses.bind ("pencilPreChecks", pressPencilPreChecks);
    r.presses.bind ("pointTool", pressPointTool);
    r.presses.bind ("pencilCurve", pressPitchCurve);
    r.releases.bind ("armedSegment", segmentarming::releaseBeforeGesture);
    r.releases.bind ("hoveredSegment", segmentarming::release);
    r.hover.bindMove ("toolHover", hoverCurveTools);
    // The paint pass captures this state by reference, so it must stay at the same address for as
    // long as the pass is bound.
    auto& guide = r.folderStates.get<SnapGuideState>();
    r.hover.bindMove ("snapGuide", snapguide::hover);
    r.hover.bindExit ("snapGuide", snapguide::hide);
    r.paintPasses.bind ("drawSnapGuide", [&guide] (const RollPaintContext& c) { return snapguide::paint (c, guide); });
    curveDoubleClicks::registerCurveDoubleClicks (r);
}
} // namespace glimmerkey::pianoroll
