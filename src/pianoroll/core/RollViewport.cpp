/*
 * Keeps zoom and scroll in bounds while a view is restored, first placed, scrolled or zoomed. Both
 * zooms are ratios: the beats across are the timeline's length over zoomX and the rows across are
 * 128 over zoomY, so a new length changes what the same zoomX shows. The zoom is therefore settled
 * before the scroll that depends on it. Restores and zooms end by marking the layout stale, while
 * the scroll steps ask the host for a repaint.
 */
#include "pianoroll/core/RollViewport.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTimeline.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll::viewport
{
float maxZoomX (const RollViewState& view) noexcept
{
    // A timeline of 64 beats can be zoomed to 128, which shows half a beat; from 128 beats on, the
    // closest view is one beat across.
    return (float) juce::jmax (128, view.contentBeats);
}

float beatScrollSlack (const RollViewState& view, bool viewBeforeBarOne) noexcept
{
    // The negated test also catches a NaN zoom, not just zero and below, before the division. With
    // 64 beats at zoom 2, 32 are visible and the slack is 8.
    if (! viewBeforeBarOne || ! (view.zoomX > 0.0f))
        return 0.0f;
    return (float) view.contentBeats / view.zoomX * 0.25f;
}

float clampBeatScroll (float x, double maximum, float slack) noexcept
{
    if (! std::isfinite (x))
        x = 0.0f;
    if (x < -slack)
        return -slack;
    // When the view is wider than the content the maximum is negative; raising it to -slack keeps
    // the limits in order. A maximum of -10 with a slack of 8 gives -8, and with no slack 0.
    return juce::jmin (x, juce::jmax ((float) maximum, -slack));
}

float centredRowScroll (const RollContext& context)
{
    const auto g = context.surface.geometry();
    const float v = g.visibleRowCount();
    // Half the visible rows go above the pitch, and the extra 0.5 aims at the middle of its row
    // instead of its top edge. On the linear grid pitch 72 is row 55, so 25 visible rows give 55 -
    // 12.5 + 0.5 = 43.
    return g.clampRowScroll ((float) g.pitchToRowPosition (72.0) - 0.5f * v + 0.5f);
}

void restoreView (const RollContext& context, float scrollX, float scrollY, float zoomX, float zoomY, int timelineBeats)
{
    auto& view = context.state.view;
    // The notes must be current before songEndBeat measures them below.
    context.model.syncNotes();
    // The zoom counts the beats across as a share of the timeline (beats across = its length /
    // zoom), and the timeline may have grown past the notes before the save (a scroll past its
    // end, a playhead that ran on). Without that length the view would come back zoomed in.
    const bool lengthKnown = timelineBeats >= 1 && (double) timelineBeats <= timeline::maxTimelineBeats;
    // Must come before songEndBeat, which then cannot return less than the saved length. With
    // auto-expand on, the length follows the rule alone.
    if (lengthKnown && ! context.services.preferences->autoExpandTimeline)
        view.timelineHighWater = juce::jmax (view.timelineHighWater, timelineBeats);
    view.contentBeats = juce::jmax (1, timeline::songEndBeat (context));

    if (! std::isfinite (zoomX))
        zoomX = RollViewState::defaultZoomX;
    // A zoom of 8 saved on 256 beats showed 32; if the timeline is now 64 beats, 8 * 64 / 256 = 2
    // shows 32 again.
    if (lengthKnown && zoomX > 0.0f)
        zoomX *= (float) view.contentBeats / (float) timelineBeats;
    view.zoomX = zoomX < 1.0f ? 1.0f : juce::jmin (maxZoomX (view), zoomX);
    view.zoomY = std::isfinite (zoomY) && zoomY > 0.0f ? juce::jlimit (0.5f, 128.0f, zoomY) : RollViewState::defaultZoomY;

    const float v = 128.0f / view.zoomY;
    // The marker value counts as unplaced only while more than one row is visible; at the closest
    // row zoom 55 is taken as a real position.
    if ((scrollY == RollViewState::unplacedRowScroll && v > 1.0f) || ! std::isfinite (scrollY))
        view.scrollY = centredRowScroll (context);
    else
        view.scrollY = context.surface.geometry().clampRowScroll (scrollY);

    const float s = beatScrollSlack (view, context.services.preferences->viewBeforeBarOne);
    const float visible = (float) view.contentBeats / view.zoomX;
    if (! std::isfinite (scrollX))
        scrollX = 0.0f;
    view.scrollX = scrollX < -s ? -s : juce::jmin (scrollX, juce::jmax (0.0f, (float) view.contentBeats - visible));
    context.state.layoutStale = true;
}

void placeFirstView (const RollContext& context)
{
    auto& view = context.state.view;
    if (view.firstLayoutDone || context.surface.height() <= 0)
        return;
    // Returns before the flag is set, so a later call can still place the view.
    if (! (128.0f / view.zoomY > 1.0f))
        return;
    view.firstLayoutDone = true;
    if (view.scrollY == RollViewState::unplacedRowScroll)
        view.scrollY = centredRowScroll (context);
}

namespace
{
bool followingPlayback (const RollContext& context)
{
    // Guards the two scroll steps only; the zooms work during playback too.
    return context.state.tool.followMode != 0 && context.state.transport.playing.load();
}
} // namespace

void scrollByBeats (const RollContext& context, float delta)
{
    if (followingPlayback (context) || ! std::isfinite (delta))
        return;
    auto& view = context.state.view;
    view.scrollX += delta;
    const float visible = view.zoomX > 0.0f ? (float) view.contentBeats / view.zoomX : (float) view.contentBeats;
    const float end = timeline::scrollEndBeat (context);
    // The limit is the last beat that may be scrolled to, less the visible beats, so that beat
    // stops at the right edge.
    view.scrollX = clampBeatScroll (view.scrollX, end - visible,
                                    beatScrollSlack (view, context.services.preferences->viewBeforeBarOne));
    context.host.repaintRoll();
}

void scrollRowsBy (const RollContext& context, float amount)
{
    if (followingPlayback (context) || ! std::isfinite (amount))
        return;
    auto& view = context.state.view;
    const auto g = context.surface.geometry();
    view.scrollY = g.clampRowScroll (view.scrollY + g.visibleRowCount() * 0.1f * amount);
    context.host.repaintRoll();
}

void zoomBeatsAt (const RollContext& context, float x, float factor)
{
    if (! std::isfinite (factor) || ! (factor > 0.0f) || ! std::isfinite (x))
        return;
    auto& view = context.state.view;
    if (view.contentBeats <= 0)
        view.contentBeats = timeline::songEndBeat (context);
    const float keys = (float) context.state.header.keyboardWidth;
    const float w = (float) context.surface.width() - keys;
    const float u = juce::jlimit (0.0f, 1.0f, (x - keys) / juce::jmax (w, 1.0f));
    // Reads the length at the time of the call, so after contentBeats changes below it answers for
    // the new timeline.
    const auto visibleAt = [&view] (float zoom) { return (float) view.contentBeats / zoom; };
    // The beat under the pointer; a grid with no width keeps the left edge as the anchor.
    const float anchor = (w > 0.0f ? (x - keys) / (w / visibleAt (view.zoomX)) : 0.0f) + view.scrollX;

    view.zoomX = juce::jlimit (1.0f, maxZoomX (view), view.zoomX * factor);
    // Puts the anchor beat back at the same fraction of the width. At zoom 2 on 64 beats from
    // scroll 0, the middle is beat 16; a factor of 2 leaves 16 beats across, so the scroll becomes
    // 16 - 8 = 8.
    view.scrollX = anchor - u * visibleAt (view.zoomX);

    if (! context.services.preferences->autoExpandTimeline)
    {
        const int oldLength = view.contentBeats;
        // Asked after the zoom and scroll are set, because the length rule looks at the view's
        // right edge.
        const int end = timeline::songEndBeat (context);
        if (end != oldLength && oldLength > 0)
        {
            view.contentBeats = end;
            // Keep the pixels per beat: the visible beats stay what the zoom just gave.
            view.zoomX = juce::jlimit (1.0f, (float) juce::jmax (oldLength, 128),
                                       view.zoomX * (float) end / (float) oldLength);
            view.scrollX = anchor - u * visibleAt (view.zoomX);
        }
    }

    const float slack = beatScrollSlack (view, context.services.preferences->viewBeforeBarOne);
    view.scrollX = clampBeatScroll (view.scrollX, juce::jmax (0.0f, (float) view.contentBeats - visibleAt (view.zoomX)),
                                    slack);
    context.state.layoutStale = true;
}

void zoomRowsAt (const RollContext& context, float y, float factor)
{
    if (! std::isfinite (factor) || ! (factor > 0.0f) || ! std::isfinite (y))
        return;
    auto& view = context.state.view;
    const float top = (float) context.state.header.headerHeight;
    const float h = juce::jmax (1.0f, (float) context.surface.height() - top);
    // The pointer's height as a share of 128, so that dividing by a zoom gives rows below the top
    // edge: halfway down is 64, or 12.5 rows at zoom 5.12 and 6.25 at 10.24. The scroll takes up
    // the difference.
    const float e = (y - top) / h * 128.0f;
    const float anchorRow = e / view.zoomY + view.scrollY;
    view.zoomY = juce::jlimit (0.5f, 42.0f, view.zoomY * factor);
    view.scrollY = context.surface.geometry().clampRowScroll (anchorRow - e / view.zoomY);
    context.state.layoutStale = true;
}
} // namespace glimmerkey::pianoroll::viewport
