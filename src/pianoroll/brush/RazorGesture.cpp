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

/** A point of the line: its x on the time grid unless Alt is held, its y as it is. */
juce::Point<float> linePoint (const RollContext& context, const RollPress& press)
{
    float x = press.x;
    if (! press.mods.isAltDown())
    {
        const auto g = context.surface.geometry();
        const float snapped = g.beatToX (snapBeat (context, g.xToBeat (x), false));
        if (std::isfinite (snapped))
            x = snapped;
    }
    return { x, press.y };
}
} // namespace

RazorGesture::RazorGesture (const RollContext& context, const RollPress& press)
{
    auto& razor = razorStateOf (context);
    razor.razorActive = true;
    razor.razorStart = razor.razorEnd = linePoint (context, press);
    context.host.repaintRoll();
}

void RazorGesture::drag (const RollContext& context, const RollPress& press)
{
    if (! std::isfinite (press.x) || ! std::isfinite (press.y))
        return;
    // Both ends sit on the grid: a line drawn at a beat, however steep, cuts at that beat.
    razorStateOf (context).razorEnd = linePoint (context, press);
    context.host.repaintRoll();
}

void RazorGesture::end (const RollContext& context, const RollPress& press)
{
    auto& razor = razorStateOf (context);
    if (! razor.razorActive)
        return;
    razor.razorActive = false;
    // A click or a twitch is no cut.
    if (razor.razorStart.getDistanceFrom (razor.razorEnd) <= 5.0f)
    {
        context.host.repaintRoll();
        return;
    }
    // Ctrl deletes the pieces after each cut, Shift those before it; Ctrl wins when both are held.
    const auto keep = press.mods.isCtrlDown()    ? razor::Keep::leftSide
                      : press.mods.isShiftDown() ? razor::Keep::rightSide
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
