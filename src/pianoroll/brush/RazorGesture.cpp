#include "pianoroll/brush/RazorGesture.h"

#include "pianoroll/brush/BrushState.h"
#include "pianoroll/commands/RazorCut.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
BrushState& razorStateOf (const RollContext& context)
{
    return context.registries.folderStates.get<BrushState>();
}
} // namespace

RazorGesture::RazorGesture (const RollContext& context, const RollPress& press)
{
    float x = press.x;
    if (! press.mods.isAltDown())
    {
        const auto g = context.surface.geometry();
        const float snapped = g.beatToX (snapBeat (context, g.xToBeat (x), false));
        if (std::isfinite (snapped))
            x = snapped;
    }
    auto& razor = razorStateOf (context);
    razor.razorActive = true;
    razor.razorStart = razor.razorEnd = { x, press.y };
    context.host.repaintRoll();
}

void RazorGesture::drag (const RollContext& context, const RollPress& press)
{
    if (! std::isfinite (press.x) || ! std::isfinite (press.y))
        return;
    razorStateOf (context).razorEnd = press.point();
    context.host.repaintRoll();
}

void RazorGesture::end (const RollContext& context, const RollPress& press)
{
    auto& razor = razorStateOf (context);
    if (! razor.razorActive)
        return;
    razor.razorActive = false;
    if (std::isfinite (press.x) && std::isfinite (press.y))
        razor.razorEnd = press.point();
    // A click or a twitch is no cut.
    if (razor.razorStart.getDistanceFrom (razor.razorEnd) <= 5.0f)
    {
        context.host.repaintRoll();
        return;
    }
    const auto keep = press.mods.isShiftDown()  ? razor::Keep::rightSide
                      : press.mods.isCtrlDown() ? razor::Keep::leftSide
                                                : razor::Keep::both;
    razor::cutNotesAlongLine (context, razor.razorStart.x, razor.razorStart.y, razor.razorEnd.x, razor.razorEnd.y, keep);
    context.host.repaintRoll();
}

void RazorGesture::cancel (const RollContext& context)
{
    razorStateOf (context).razorActive = false;
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
