#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollViewState;

/** The view's zoom and scroll: their bounds, restoring a saved view, placing the first view, and
    stepping the scroll. */
namespace viewport
{
/** The largest horizontal zoom: max(128, the timeline's beats). */
float maxZoomX (const RollViewState& view) noexcept;
/** How far before beat 0 the view may scroll: a quarter of the visible beats when the view may
    show the time before bar 1, else 0. */
float beatScrollSlack (const RollViewState& view, bool viewBeforeBarOne) noexcept;
/** -slack below -slack, else at most max(maximum, -slack). */
float clampBeatScroll (float beats, double maximum, float slack) noexcept;

/** The row scroll that centres pitch 72, within the row bounds. */
float centredRowScroll (const RollContext& context);

/** Takes a saved view. Each value is checked on its own: a zoom that is not a finite positive
    number, or a scroll that is not finite, falls back to its default; the rest is clamped. A row
    scroll of exactly 55 means "not placed": the view centres on pitch 72. `timelineBeats` is the
    timeline's length the zoom was saved with (0: not known, as in states saved without it): the
    timeline grows back to it, and a zoom against a timeline of another length is scaled so the
    view shows as many beats across as when it was saved. */
void restoreView (const RollContext& context, float scrollX, float scrollY, float zoomX, float zoomY, int timelineBeats = 0);

/** The first layout with a real size places a view that nothing placed yet. */
void placeFirstView (const RollContext& context);

/** The view moved by `delta` beats, within the scroll extent (nothing while following playback). */
void scrollByBeats (const RollContext& context, float delta);
/** The view moved by `amount` tenths of the visible rows (positive: lower pitches). */
void scrollRowsBy (const RollContext& context, float amount);

/** Horizontal zoom by `factor` about the beat under x: the zoom stays within 1..max(128, the
    timeline), the timeline follows the end-of-content rule (keeping the pixels per beat), and the
    scroll stays within the timeline (and its slack before beat 0). A factor that is not a finite
    positive number changes nothing. */
void zoomBeatsAt (const RollContext& context, float x, float factor);
/** Vertical zoom by `factor` about the row under y, within 0.5..42, the row scroll kept within
    the rows (a quarter screen of slack at either end). */
void zoomRowsAt (const RollContext& context, float y, float factor);
} // namespace viewport
} // namespace glimmerkey::pianoroll
