#include "pianoroll/core/RollDragRouter.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The drag's steps in the order they are tried; typed gestures run at "activeGesture", after
// everything a panel or modal that is open must swallow first.
constexpr const char* dragOrder[] = {
    "scrub",         "notePanelDrag",  "playheadSection",    "longPress",
    "freeTransform", "repeatSpan",     "quickDetune",        "panelScrolls",
    "smartCopy",     "linkMergeAndExport", "blockingModals", "overlaySlider",      "panelSliders",
    "brushPanelDrags", "cameraModalSliders", "performPanelSlider", "activeGesture", "erasePaint",
};
} // namespace

RollDragRouter::RollDragRouter() : entries ("drag", dragOrder)
{
}

const char* RollDragRouter::dispatch (const RollContext& context, const RollPress& drag, float distance) const
{
    auto& gesture = context.state.gesture;
    if (std::isfinite (distance))
        gesture.maxDragDistance = juce::jmax (gesture.maxDragDistance, distance);
    for (const auto& e : entries.all())
    {
        if (! e.fn)
            continue;
        switch (e.fn (context, drag))
        {
            case DragOutcome::goOn:
                break;
            case DragOutcome::taken:
                context.host.repaintRoll();
                return e.name;
            case DragOutcome::takenNoRepaint:
                return e.name;
        }
    }
    return nullptr;
}
} // namespace glimmerkey::pianoroll
