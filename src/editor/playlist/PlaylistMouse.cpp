/*
 * Runs mouse gestures as a small state machine whose state lives in PlaylistViewState. down lays
 * the view out, picks the target in a fixed order and stores dragMode with the values at the
 * press; drag works from those stored values, and up completes the gesture and returns the mode to
 * None. Clips are looked up by id at each event, because adding or sorting clips can move them in
 * memory. Presses that open a menu leave the mode at None, so the drag and up after them do
 * nothing.
 */
#include "editor/playlist/PlaylistMouse.h"

#include "editor/playlist/ClipDragMath.h"
#include "editor/playlist/PlaylistContext.h"
#include "editor/playlist/PlaylistHitLayout.h"
#include "editor/playlist/PlaylistMenus.h"
#include "editor/playlist/PlaylistRename.h"
#include "model/Arrangement.h"

#include <cmath>

namespace glimmerkey::editor::playlist
{
namespace
{
// Pixels inside each side of a clip box that resize it. move and pressClip share the value, so the
// cursor shown matches the gesture that a press starts.
constexpr float edgeGrip = 6.0f;

// patternRowAt is not given the view's height, so its answer is checked against the rows that were
// laid out. A row that did not fit then takes no press.
bool onRow (const PlaylistViewState& s, int patternId)
{
    for (const auto& hit : s.patternRowHits)
        if (hit.patternId == patternId)
            return true;
    return false;
}

// Gives a dropped clip the length its preview showed, as the painter uses the same call and the
// same 4 beats for a missing pattern.
double patternShownLength (model::Arrangement& arrangement, int patternId)
{
    auto* pattern = arrangement.findPattern (patternId);
    return pattern != nullptr ? pattern->displayLength (PlaylistGeometry::beatsPerBar) : 4.0;
}

// Tests the small targets before the row. An arm button lies inside its pattern's row, so a row
// test placed first would take its presses.
void pressColumn (PlaylistContext& ctx, const juce::MouseEvent& e)
{
    auto& s = ctx.state;
    auto& arrangement = *ctx.arrangement;
    if (s.newPatternButton.contains (e.position))
    {
        ctx.showMenu (PlaylistMenus::newPatternMenu(), [] (PlaylistContext& c, int result) { PlaylistMenus::applyNewPattern (c, result); });
        return;
    }
    if (const auto* arm = PlaylistHitLayout::armButtonAt (s, e.position))
    {
        // Pressing the armed pattern disarms it: with 3 armed, a press on 3 sets 0 and a press on
        // 5 sets 5.
        arrangement.setArmedPattern (arrangement.armedPattern() == arm->patternId ? 0 : arm->patternId);
        ctx.view.repaint();
        return;
    }
    const int patternId = PlaylistGeometry::patternRowAt (&arrangement, e.position);
    if (patternId < 0 || ! onRow (s, patternId))
        return;
    if (e.mods.isPopupMenu())
    {
        ctx.showMenu (PlaylistMenus::patternMenu (ctx, patternId),
                      [patternId] (PlaylistContext& c, int result) { PlaylistMenus::applyPatternMenu (c, patternId, result); });
        return;
    }
    // Each plain press on a row starts a placement, but up adds a clip only if the preview is
    // visible by then. A click that stays in the column therefore just opens the pattern.
    s.draggedPatternId = patternId;
    s.dragMode = DragMode::PlacePattern;
    ctx.callbacks.openPattern (patternId);
    ctx.view.repaint();
}

void pressClip (PlaylistContext& ctx, const juce::MouseEvent& e, const ClipHit& hit)
{
    auto& s = ctx.state;
    auto& arrangement = *ctx.arrangement;
    // Set before the menu check, so a popup press also selects the clip that its menu acts on.
    s.selectedClipId = hit.clipId;
    // Copied because a callback runs before the bounds are used, and a rebuild of the hit lists
    // would leave hit dangling.
    const auto hitBounds = hit.bounds;
    auto found = PlaylistHitLayout::findClip (arrangement, hit.clipId);
    if (found.clip == nullptr)
        return;
    if (e.mods.isPopupMenu())
    {
        // The menu's callback captures the id, since a clip pointer may be stale when the choice
        // arrives.
        const int clipId = found.clip->id;
        ctx.showMenu (PlaylistMenus::clipMenu (ctx, clipId),
                      [clipId] (PlaylistContext& c, int result) { PlaylistMenus::applyClipMenu (c, clipId, result); });
        return;
    }
    if (e.mods.isShiftDown())
    {
        // The pressed clip stays; the drag below moves a copy of it.
        const auto source = *found.clip;
        // The copy lies exactly over its source until the drag moves it. If addClip returns null,
        // the selection stays on the pressed clip and the drag moves that one.
        if (auto* copy = arrangement.addClip (*found.track, source.patternId, source.start, source.length))
        {
            copy->patternOffset = source.patternOffset;
            copy->loop = source.loop;
            copy->colour = source.colour;
            copy->kind = source.kind;
            copy->name = source.name;
            s.selectedClipId = copy->id;
        }
        arrangement.setChanged();
        ctx.callbacks.arrangementChanged();
        // addClip may have moved the track's clips, so the earlier pointer cannot be used any
        // more.
        found = PlaylistHitLayout::findClip (arrangement, s.selectedClipId);
        if (found.clip == nullptr)
            return;
    }
    const auto& clip = *found.clip;
    // These values stay fixed for the whole gesture. dragClip measures from them each time, so
    // snapping errors do not add up from event to event.
    s.dragStartBeat = ctx.geometry().beatAtX (e.position.x);
    s.dragStartClipStart = clip.start;
    s.dragStartClipLength = clip.length;
    s.dragStartPatternOffset = clip.patternOffset;
    // A box from 100 to 200 resizes its start up to 106 and its end from 194, and moves in
    // between. The start is tested first, so a box of the minimum 6 pixels always resizes its
    // start.
    if (e.position.x <= hitBounds.getX() + edgeGrip)
        s.dragMode = DragMode::ResizeClipStart;
    else if (e.position.x >= hitBounds.getRight() - edgeGrip)
        s.dragMode = DragMode::ResizeClipEnd;
    else
        s.dragMode = DragMode::MoveClip;
    ctx.view.repaint();
}

// Recomputes the placement from the press values and writes it straight into the clip. Sorting and
// the arrangementChanged callback wait for up.
void dragClip (PlaylistContext& ctx, const juce::MouseEvent& e)
{
    auto& s = ctx.state;
    if (ctx.arrangement == nullptr || s.selectedClipId < 0)
        return;
    auto found = PlaylistHitLayout::findClip (*ctx.arrangement, s.selectedClipId);
    if (found.clip == nullptr)
        return;
    auto& clip = *found.clip;
    const double snap = e.mods.isCtrlDown() ? 0.0 : 1.0;
    // A press at beat 5.5 with the pointer now at 7.75 gives 2.25. The snap is left to
    // ClipDragMath.
    const double delta = ctx.geometry().beatAtX (e.position.x) - s.dragStartBeat;
    const ClipDragStart from { s.dragStartClipStart, s.dragStartClipLength, s.dragStartPatternOffset };
    ClipPlacement to;
    if (s.dragMode == DragMode::MoveClip)
        to = ClipDragMath::move (from, delta, snap);
    else if (s.dragMode == DragMode::ResizeClipEnd)
    {
        // Only loop value 1 takes its limit from the pattern's length and offset; for other values
        // the pattern is not looked up and zeros are passed.
        const double limit = clip.loop == 1 ? ClipDragMath::endLimit (1, patternShownLength (*ctx.arrangement, clip.patternId), clip.patternOffset)
                                            : ClipDragMath::endLimit (clip.loop, 0.0, 0.0);
        to = ClipDragMath::resizeEnd (from, delta, snap, limit);
    }
    else
        to = ClipDragMath::resizeStart (from, delta, snap);
    // All three are written in each mode, so every ClipDragMath result has to be a complete
    // placement.
    clip.start = to.start;
    clip.length = to.length;
    clip.patternOffset = to.patternOffset;
    ctx.arrangement->setChanged();
}
} // namespace

//==============================================================================
void PlaylistMouse::move (PlaylistContext& ctx, const juce::MouseEvent& e)
{
    auto& view = ctx.view;
    if (e.position.x < PlaylistGeometry::columnWidth)
    {
        view.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        view.repaint();
        return;
    }
    // The hit lists must fit the current scroll and zoom before they are queried. The column
    // branch above needs no hits and returns earlier.
    ctx.layOut();
    if (const auto* hit = PlaylistHitLayout::clipAt (ctx.state, e.position))
    {
        const bool edge = e.position.x <= hit->bounds.getX() + edgeGrip || e.position.x >= hit->bounds.getRight() - edgeGrip;
        view.setMouseCursor (edge ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::DraggingHandCursor);
        return;
    }
    view.setMouseCursor (juce::MouseCursor::NormalCursor);
}

void PlaylistMouse::down (PlaylistContext& ctx, const juce::MouseEvent& e)
{
    // Comes before the null check, so a press ends an open rename even when there is no
    // arrangement.
    ctx.rename.end (ctx, true);
    if (ctx.arrangement == nullptr)
        return;
    auto& s = ctx.state;
    // Drops a mode left from a gesture that got no up. Branches that set no mode of their own rely
    // on this.
    s.dragMode = DragMode::None;
    ctx.layOut();

    // Tested before the position, so panning can start over the column, the ruler or a clip alike.
    if (e.mods.isMiddleButtonDown())
    {
        s.dragMode = DragMode::Pan;
        s.panStartX = e.position.x;
        s.panStartScroll = s.scrollBeat;
        ctx.view.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        return;
    }
    // Goes before the ruler test: the "+" button is at the top of the column, and a press there
    // would otherwise seek.
    if (e.position.x < PlaylistGeometry::columnWidth)
    {
        pressColumn (ctx, e);
        return;
    }
    if (e.position.y < PlaylistGeometry::rulerHeight)
    {
        s.dragMode = DragMode::Seek;
        seekFromRuler (ctx, e);
        return;
    }
    if (const auto* hit = PlaylistHitLayout::clipAt (s, e.position))
    {
        pressClip (ctx, e, *hit);
        return;
    }
    s.selectedClipId = -1;
    ctx.view.repaint();
}

void PlaylistMouse::drag (PlaylistContext& ctx, const juce::MouseEvent& e)
{
    auto& s = ctx.state;
    switch (s.dragMode)
    {
        case DragMode::None:
            return;
        case DragMode::Pan:
            // Dragging right shows earlier beats: from scroll 8 at 40 pixels per beat, 80 pixels
            // to the right give 8 - 80 / 40 = 6.
            s.scrollBeat = s.panStartScroll - (double) (e.position.x - s.panStartX) / s.pixelsPerBeat;
            ctx.clampScroll();
            break;
        case DragMode::PlacePattern:
            // Moving back over the column hides the preview, and a release there places nothing.
            s.dropPreviewVisible = e.position.x > PlaylistGeometry::columnWidth;
            if (s.dropPreviewVisible)
            {
                // Whole beats, not below zero: 3.4 becomes 3, and -0.6 rounds to -1 and is raised
                // to 0.
                s.dropBeat = std::max (std::round (ctx.geometry().beatAtX (e.position.x)), 0.0);
                ctx.view.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
            }
            break;
        case DragMode::Seek:
            seekFromRuler (ctx, e);
            break;
        case DragMode::MoveClip:
        case DragMode::ResizeClipStart:
        case DragMode::ResizeClipEnd:
            dragClip (ctx, e);
            break;
    }
    ctx.view.repaint();
}

void PlaylistMouse::up (PlaylistContext& ctx, const juce::MouseEvent&)
{
    auto& s = ctx.state;
    auto* arrangement = ctx.arrangement;
    switch (s.dragMode)
    {
        case DragMode::None:
            return;
        case DragMode::Pan:
            ctx.view.setMouseCursor (juce::MouseCursor::NormalCursor);
            break;
        case DragMode::PlacePattern:
            // The clip goes to the first track whatever the pointer's height, so at least one
            // track is needed.
            if (s.dropPreviewVisible && arrangement != nullptr && ! arrangement->tracks().empty())
            {
                const double length = patternShownLength (*arrangement, s.draggedPatternId);
                if (auto* clip = arrangement->addClip (arrangement->tracks().front(), s.draggedPatternId, s.dropBeat, length))
                    s.selectedClipId = clip->id;
                arrangement->setChanged();
                ctx.callbacks.arrangementChanged();
            }
            // Reset even when nothing was dropped, so the next placement starts with no pattern
            // and a hidden preview.
            s.draggedPatternId = -1;
            s.dropPreviewVisible = false;
            ctx.view.setMouseCursor (juce::MouseCursor::NormalCursor);
            ctx.view.repaint();
            break;
        case DragMode::Seek:
        case DragMode::MoveClip:
        case DragMode::ResizeClipStart:
        case DragMode::ResizeClipEnd:
            if (arrangement != nullptr)
            {
                // Dragging changes clips in place without keeping their order, so the tracks are
                // sorted once here. Clip pointers taken earlier are stale afterwards.
                for (auto& track : arrangement->tracks())
                    track.sortClips();
                arrangement->setChanged();
                ctx.callbacks.arrangementChanged();
            }
            break;
    }
    s.dragMode = DragMode::None;
}

void PlaylistMouse::doubleClick (PlaylistContext& ctx, const juce::MouseEvent& e)
{
    auto* arrangement = ctx.arrangement;
    if (arrangement == nullptr)
        return;
    ctx.layOut();
    const auto& s = ctx.state;
    if (e.position.x < PlaylistGeometry::columnWidth)
    {
        const int patternId = PlaylistGeometry::patternRowAt (arrangement, e.position);
        // The "+" button is left out, so pressing it twice quickly does not start a rename.
        if (patternId >= 0 && onRow (s, patternId) && ! s.newPatternButton.contains (e.position))
            ctx.rename.begin (ctx, patternId, -1);
        return;
    }
    // The second argument is the beat where the pattern's own beat 0 would fall: a clip at beat 8
    // with offset 2 passes 6.
    if (const auto* hit = PlaylistHitLayout::clipAt (s, e.position))
        if (const auto found = PlaylistHitLayout::findClip (*arrangement, hit->clipId); found.clip != nullptr && ctx.callbacks.onOpenClip)
            ctx.callbacks.onOpenClip (found.clip->patternId, found.clip->start - found.clip->patternOffset);
}

void PlaylistMouse::wheel (PlaylistContext& ctx, const juce::MouseEvent& e, const juce::MouseWheelDetails& w)
{
    // Needed for the zoom below, where a vertical delta of zero would count as zooming out.
    if (std::abs (w.deltaX) < 0.001f && std::abs (w.deltaY) < 0.001f)
        return;
    auto& s = ctx.state;
    // The two zoom factors are inverse, so one step in and one step out cancel: 1.25 * 0.8 = 1.
    if (e.mods.isCtrlDown())
        PlaylistGeometry::zoomAt (s.scrollBeat, s.pixelsPerBeat, w.deltaY > 0.0f ? 1.25 : 1.0 / 1.25, e.position.x);
    else
    {
        // The stronger axis wins, so a sideways wheel or a trackpad swipe scrolls too.
        const double d = std::abs (w.deltaX) > std::abs (w.deltaY) ? w.deltaX : w.deltaY;
        // The step is a share of the visible beats: 800 pixels of lanes at 40 per beat show 20
        // beats, so a delta of 1 scrolls 3 beats back. The minimum of 1 pixel keeps the direction
        // right when the view is narrower than the column.
        s.scrollBeat -= std::max ((double) ctx.view.getWidth() - PlaylistGeometry::columnWidth, 1.0) / s.pixelsPerBeat * d * 0.15;
    }
    ctx.clampScroll();
    ctx.view.repaint();
}

void PlaylistMouse::magnify (PlaylistContext& ctx, const juce::MouseEvent& e, float scaleFactor)
{
    auto& s = ctx.state;
    PlaylistGeometry::zoomAt (s.scrollBeat, s.pixelsPerBeat, (double) scaleFactor, e.position.x);
    // Zooming around the pointer also shifts the scroll, so it is clamped afterwards.
    ctx.clampScroll();
    ctx.view.repaint();
}

void PlaylistMouse::seekFromRuler (PlaylistContext& ctx, const juce::MouseEvent& e)
{
    // Positions before the start count as beat 0. Without Ctrl, 5.6 then becomes 6.
    double beat = std::max (ctx.geometry().beatAtX (e.position.x), 0.0);
    if (! e.mods.isCtrlDown())
        beat = std::round (beat);
    // Set here as well as reported, so the play head follows the pointer even when no onSeek is
    // installed.
    ctx.state.playheadBeat = beat;
    if (ctx.callbacks.onSeek)
        ctx.callbacks.onSeek (beat);
    ctx.view.repaint();
}
} // namespace glimmerkey::editor::playlist
