#include "pianoroll/curves/CurvesRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/curves/AltClickJoin.h"
#include "pianoroll/curves/CurveDoubleClicks.h"
#include "pianoroll/curves/CurveHover.h"
#include "pianoroll/curves/CurvePresses.h"
#include "pianoroll/curves/HandleDragGesture.h"
#include "pianoroll/curves/PointEnds.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/curves/SegmentBendGesture.h"

namespace glimmerkey::pianoroll
{
void registerCurves (RollRegistries& r)
{
    r.gestureKinds.add (pitchPointDragKind);
    r.gestureKinds.add (curveHandleDragKind);
    r.gestureKinds.add (segmentBendKind);
    r.presses.bind ("middleButtonCurves", pressMiddleButton);
    r.presses.bind ("gridGestures", pressAltClickJoin);
    r.presses.bind ("pencilPointEnds", pointEnds::press);
    r.presses.bind ("pointTool", pressPointTool);
    r.presses.bind ("pencilCurve", pressPitchCurve);
    r.hover.bindMove ("toolHover", hoverCurveTools);
    curveDoubleClicks::registerCurveDoubleClicks (r);
}
} // namespace glimmerkey::pianoroll
