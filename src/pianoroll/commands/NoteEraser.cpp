/*
 * Samples a pointer stroke into probes, resolves a probe to at most one note id and removes that
 * note through the caller's callback. The id is looked up in the model before anything is touched,
 * so a miss costs nothing. The note list is read afresh for each probe, so the callback has to
 * update the model before it returns for the next probe to see the change.
 */
#include "pianoroll/commands/NoteEraser.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/stamps/StampState.h"

#include <cmath>

namespace glimmerkey::pianoroll::noteeraser
{
namespace
{
constexpr float probeSpacingPx = 3.0f;
constexpr int maxProbes = 400;
constexpr float narrowNotePx = 8.0f, narrowReachPx = 4.0f;
} // namespace

bool onStampPanel (const RollContext& context, juce::Point<float> p)
{
    const auto& panel = stampStateOf (context).panelBounds;
    return context.state.tool.tool == toolStamp && panel.getWidth() > 0.0f && panel.getHeight() > 0.0f && panel.contains (p);
}

int noteAt (const RollContext& context, juce::Point<float> p)
{
    if (onStampPanel (context, p))
        return -1;
    if (const int id = hits::noteIdAt (context, p.x, p.y); id >= 0)
        return id;
    const auto g = context.surface.geometry();
    for (const auto& n : context.model.notes())
    {
        if (n.ghosted)
            continue;
        const auto screen = hits::noteScreen (g, n);
        // Wide notes had their chance in the exact hit test above. A 3 px note at x = 100 takes
        // probes from 96 up to, but not including, 107.
        if (screen.width >= narrowNotePx)
            continue;
        const float top = g.pitchToY (n.effectivePitch());
        if (p.x >= screen.x - narrowReachPx && p.x < screen.x + screen.width + narrowReachPx && p.y >= top
            && p.y < top + g.rowHeight())
            return n.id;
    }
    return -1;
}

bool erase (const RollContext& context, int noteId, const Remove& remove)
{
    if (noteId < 0 || context.model.notes().findById (noteId) == nullptr)
        return false;
    // The flash is taken from the note as it is drawn, before it goes.
    context.hooks.flashNotes ({ noteId });
    // A refused removal leaves the selection untouched, although the flash has already been asked
    // for.
    if (! remove (noteId))
        return false;
    auto& selection = context.state.selection;
    selection.notes.erase (noteId);
    if (selection.primaryId == noteId)
        selection.primaryId = -1;
    selection.clearPoints();
    selection.segments.clear();
    context.host.repaintRoll();
    return true;
}

bool eraseAlong (const RollContext& context, EraseStroke& stroke, juce::Point<float> to, const Remove& remove)
{
    bool erased = false;
    // The erase call stands left of the ||, so a probe still runs after an earlier one has erased
    // something.
    const auto probe = [&] (juce::Point<float> p) { erased = erase (context, noteAt (context, p), remove) || erased; };
    if (! stroke.started)
        probe (to);
    else
    {
        const float distance = stroke.last.getDistanceFrom (to);
        // A 10 px move gives 4 probes 2.5 px apart. No movement still gives one, and past 1200 px
        // the 400 probes lie more than 3 px apart.
        const int n = juce::jlimit (1, maxProbes, (int) std::ceil (distance / probeSpacingPx));
        for (int i = 1; i <= n; ++i)
            probe (stroke.last + (to - stroke.last) * ((float) i / (float) n));
    }
    stroke.started = true;
    stroke.last = to;
    return erased;
}

void showCursor (const RollContext& context)
{
    if (auto* roll = context.host.rollComponent())
        rollcursors::setCursorNow (*roll, rollcursors::of (context).erase());
}
} // namespace glimmerkey::pianoroll::noteeraser
