/*
 * Tests the pointer against the loop's end flag and, on a hit, sets the status hint and the hand
 * cursor. The hover flag in the time state is updated on hits and misses alike, so leaving the
 * flag also repaints it.
 */
#include "pianoroll/tips/LoopFlagHover.h"

#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The order of the tests matters: a playing host overrides every other state, and the ghosted and
// manual cases are reached only once a loop is visible.
juce::String loopFlagHint (const RollContext& context)
{
    const auto& time = context.state.time;
    if (loopflags::hostIsPlaying (context))
        return "Loop  |  Your DAW's loop is in charge while it plays";
    if (! loopflags::visible (context))
        return juce::String::fromUTF8 ("Loop  |  Click the flag = loop to the last bar  \xc2\xb7  Drag it right = set the end");
    if (time.loopMarkersGhosted)
        return juce::String::fromUTF8 ("Loop (off)  |  Click = on  \xc2\xb7  Drag = move the end");
    // A right press on a placed flag hands the loop to the DAW (or takes it back); there is no
    // menu behind it, so the hint says what the press does.
    if (time.loopEndManual && time.loopEnd > 0.0)
        return juce::String::fromUTF8 ("Loop end  |  Click = off  \xc2\xb7  Drag = move  \xc2\xb7  Right-click = your DAW's loop leads");
    return juce::String::fromUTF8 ("Loop end (follows the last note)  |  Click = off  \xc2\xb7  Drag = pin it");
}
} // namespace

bool hoverLoopFlag (const RollContext& context, const RollPress& pointer)
{
    auto& time = context.state.time;
    const auto g = context.surface.geometry();
    const float top = g.noteGridArea().getY();
    const float flagX = loopflags::endFlagX (context);
    // The zone is 14 px high from the grid's top and open at both sides: with the flag at x 200,
    // 188 and 212 hit, 187 and 213 miss.
    const bool hovered = pointer.y >= top && pointer.y < top + 14.0f && std::abs (pointer.x - flagX) < 13.0f;
    // Repaints only on a change, not on every move.
    if (hovered != time.loopFlagsHovered)
    {
        time.loopFlagsHovered = hovered;
        context.host.repaintRoll();
    }
    // A miss leaves hint and cursor untouched.
    if (! hovered)
        return false;
    context.state.hover.controlHint = loopFlagHint (context);
    context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    return true;
}

void registerLoopFlagHover (RollRegistries& r)
{
    r.hover.bindMove ("loopFlag", hoverLoopFlag);
}
} // namespace glimmerkey::pianoroll
