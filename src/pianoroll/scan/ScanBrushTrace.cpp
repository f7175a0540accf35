/*
 * Turns a stroke over a scan picture into one note with a pitch curve. The gesture keeps its
 * progress in the roll's shared ScanTraceState: the constructor stores the current picture and the
 * first point, step extends the path and traces all of it again, and finish merges the traced
 * records through noteFromTrace and adds the note to the sequence. Path points are counted in
 * frames of the picture the stroke began on, so step and finish give the trace up when the current
 * picture is a different one. dropTrace resets the state at the end, whether or not a note was
 * made.
 */
#include "pianoroll/scan/ScanBrushTrace.h"

#include "model/NoteSequence.h"
#include "pianoroll/brush/BrushPresses.h"
#include "pianoroll/brush/BrushStrokeGesture.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "prefs/ThemeStore.h"
#include "spectral/ScanLayerControls.h"
#include "spectral/SpectralAnalyzer.h"
#include "spectral/SpectralColourRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace glimmerkey::pianoroll
{
namespace
{
ScanTraceState& traceOf (const RollContext& context) { return context.registries.folderStates.get<ScanTraceState>(); }

std::shared_ptr<const spectral::SpectralColourSnapshot> currentPicture (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    auto* layer = set != nullptr ? set->activeLayer() : nullptr;
    return layer != nullptr && layer->analyzer != nullptr ? layer->analyzer->colourImage() : nullptr;
}

// The span must have a positive length because scanPositionAt divides by it.
bool usable (const spectral::SpectralColourSnapshot* picture) noexcept
{
    return picture != nullptr && picture->frameCount > 0 && picture->spanEndBeat > picture->spanStartBeat;
}

/** The brush shows while a trace is drawn (the Pencil traces with it too), in the colour of the
    pitch under the pointer. */
void showTraceBrush (const RollContext& context, float y)
{
    if (auto* roll = context.host.rollComponent(); roll != nullptr && context.services.themes != nullptr)
        rollcursors::setCursorNow (*roll, rollcursors::of (context).brushColourCursor (
                                              rollcursors::brushColourForPitch (context, context.surface.geometry().yToNoteNumber (y))));
}

/** After the trace the Brush keeps its cursor; the Pencil gets its own back. */
void showCursorAfterTrace (const RollContext& context, float y)
{
    if (context.state.tool.tool == toolBrush)
        showTraceBrush (context, y);
    else if (auto* roll = context.host.rollComponent(); roll != nullptr && context.services.themes != nullptr)
        rollcursors::setCursorNow (*roll, rollcursors::of (context).toolCursor (context.state.tool.tool,
                                                                                context.services.themes->currentNoteColour()));
}

// Clearing active is what makes later step and finish calls of the same stroke return early.
// Releasing the snapshot gives up this state's share in the picture, which may be the last one
// holding it.
void dropTrace (const RollContext& context, bool warn)
{
    auto& trace = traceOf (context);
    trace.notes.clear();
    trace.path.clear();
    trace.snapshot.reset();
    trace.active = false;
    if (warn)
        context.state.panels.warning.show ("Scan changed", "Trace again over the new scan");
    context.host.repaintRoll();
}

/** The tracer's reading of the picture's analysis along the path so far, with the panel's tracer
    settings; none while the analysis behind the picture is not ready. */
std::optional<std::vector<spectral::TracedNote>> traceAlong (const spectral::SpectralColourSnapshot& picture,
                                                             const std::vector<spectral::TracePathPoint>& path,
                                                             const ScanPanelState& panel)
{
    const auto& analysis = picture.source;
    // The grid below carries a bare pointer to the rows, so the buffer must hold frameCount times
    // binCount values before it is handed over.
    if (analysis == nullptr || analysis->frameCount < 1
        || analysis->dense.size() < (size_t) analysis->frameCount * (size_t) std::max (analysis->binCount, 1))
        return std::nullopt;
    spectral::ScanGrid grid;
    grid.rows = analysis->dense.data();
    grid.frameCount = analysis->frameCount;
    grid.binCount = analysis->binCount;
    grid.spanStartBeat = analysis->spanStartBeat;
    grid.spanEndBeat = analysis->spanEndBeat;
    grid.tempo = analysis->tempo;
    // Frame levels are optional: the grid gets them only when there is at least one for each
    // frame.
    if (analysis->frameLevel.size() >= (size_t) analysis->frameCount)
        grid.frameLevels = analysis->frameLevel.data();
    // The path is in the picture's frames; the analysis may count its frames differently.
    auto inAnalysisFrames = path;
    // With 200 picture frames and 400 analysis frames, a path point at frame 50 moves to frame
    // 100. The scaling works on a copy, so the stored path stays in picture frames for the next
    // step.
    if (picture.frameCount != analysis->frameCount && picture.frameCount > 0)
        for (auto& p : inAnalysisFrames)
            p.frame *= (double) analysis->frameCount / picture.frameCount;
    return spectral::traceGuidedPath (grid, panel.traceSettings, inAnalysisFrames, panel.guidedTraceTolerance);
}

/** Inner points close to the line between their kept neighbours go (2 x smoothing semitones). */
void thin (std::vector<model::PitchPoint>& points, double smoothing)
{
    // Two points are just the ends, which are kept at any smoothing.
    if (smoothing <= 0.001 || points.size() <= 2)
        return;
    std::vector<model::PitchPoint> kept { points.front() };
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        // The line runs from the last kept point to the next original one, not between direct
        // neighbours, so dropped points don't shift the reference. With smoothing 0.25 the limit
        // is 0.5 semitones: pitches 60, 60.3, 60 at even times lose the middle point, while 60,
        // 61, 60 keep it.
        const auto& last = kept.back();
        const auto& next = points[i + 1];
        // Points at the same time would divide by zero; the weight 0 compares with the last kept
        // pitch instead.
        const double w = next.time > last.time ? (points[i].time - last.time) / (next.time - last.time) : 0.0;
        if (std::abs (points[i].pitch - (last.pitch + (next.pitch - last.pitch) * w)) > 2.0 * smoothing)
            kept.push_back (points[i]);
    }
    kept.push_back (points.back());
    points = std::move (kept);
}
} // namespace

namespace scanTrace
{
spectral::TracePathPoint scanPositionAt (const RollContext& context, float x, float y)
{
    const auto g = context.surface.geometry();
    const int row = g.yToNoteNumber (y);
    // The row gives the whole note number, and the distance of y from the row's centre adds the
    // fraction.
    const double pitch = row + g.pixelsToSemitonesAt ((double) row, y - g.noteRowToY (row) - g.rowHeight() / 2.0f);
    const auto& trace = traceOf (context);
    // During a stroke the stored snapshot is preferred, so that all points of a path are measured
    // against the same picture.
    const auto picture = trace.snapshot != nullptr ? trace.snapshot : currentPicture (context);
    double frame = 0.0;
    // For a picture of 800 frames spanning beats 4 to 12, beat 6 lands on frame 200. The result is
    // not limited to the picture, so a pointer left of the span gives a negative frame.
    if (usable (picture.get()))
        frame = (g.xToBeat (x) - picture->spanStartBeat) / (picture->spanEndBeat - picture->spanStartBeat) * picture->frameCount;
    return { std::isfinite (frame) ? frame : 0.0, std::isfinite (pitch) ? pitch : 0.0 };
}

bool isPointOverScan (const RollContext& context, float x, float y)
{
    // This asks about the picture shown now, not the one a running trace holds. Both ends of its
    // beat span count as inside.
    const auto picture = currentPicture (context);
    const auto g = context.surface.geometry();
    if (! usable (picture.get()) || ! g.noteGridArea().contains (x, y))
        return false;
    const double beat = g.xToBeat (x);
    return beat >= picture->spanStartBeat && beat <= picture->spanEndBeat;
}

bool wantsTrace (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    const int tool = context.state.tool.tool;
    return (tool == toolBrush || tool == toolPencil) && m.isLeftButtonDown() && ! m.isPopupMenu() && ! m.isCtrlDown()
           && ! m.isCommandDown() && context.registries.folderStates.get<ScanPanelState>().traceEnabled
           && ! brushpresses::highlightSelectHeld (context, press) && hits::noteIdAt (context, press.x, press.y) < 0
           && isPointOverScan (context, press.x, press.y);
}

std::optional<model::NoteData> noteFromTrace (const RollContext& context, std::vector<spectral::TracedNote> records,
                                              float smoothing, float quantize)
{
    if (records.empty())
        return std::nullopt;
    // The first record by time supplies the start and the root note that the other records'
    // pitches are measured from. Records with equal starts keep their order.
    std::stable_sort (records.begin(), records.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    const double first = records.front().startBeat;
    double end = first;
    // The latest end is searched for because the record that starts last need not be the one that
    // ends last.
    for (const auto& r : records)
        end = std::max (end, r.startBeat + r.lengthBeats);
    // The minimum keeps the division below valid when the records have no length.
    const double span = std::max (end - first, 0.01);
    const int root = records.front().note;

    // One record with every point of every record, placed across the whole span; handles go.
    spectral::TracedNote merged = records.front();
    merged.startBeat = first;
    merged.lengthBeats = span;
    merged.points.clear();
    // Times are rescaled from each record's own 0 to 1 range to the whole span. With records at
    // beat 4 (note 60) and beat 5 (note 62), each one beat long, the span is 2; the middle of the
    // second record lands at (0.5 + 5 - 4) / 2 = 0.75, and its value rises by 2 semitones.
    for (const auto& r : records)
        for (const auto& p : r.points)
            merged.points.push_back ({ (r.lengthBeats * p.time + r.startBeat - first) / span, (r.note - root) + p.value });
    // Records may overlap in time, so their points can be interleaved and need sorting as one
    // curve.
    std::stable_sort (merged.points.begin(), merged.points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });

    auto note = spectral::tracedNotesToNoteData ({ merged }, false).front();
    thin (note.pitchPoints, smoothing);

    if (quantize > 0.001f)
    {
        // Both ends are pulled towards their snapped places by the quantize fraction. If 1.1 and
        // 1.9 snap to 1 and 2, a quantize of 0.5 gives a start of 1.05 and an end of 1.95, so a
        // length of 0.9.
        const double m = note.startBeat, o = note.startBeat + note.lengthBeats;
        double mq = snapBeat (context, m, false), oq = snapBeat (context, o, false);
        // A short note can have both ends snap to the same line, which would leave it without
        // length.
        if (oq <= mq)
        {
            const double quarter = snapBeat (context, 0.25, false); // a quarter beat, snapped as the ends are
            oq = mq + (quarter > 0.0 ? quarter : 0.25);
        }
        const double start = m + (mq - m) * quantize;
        double length = (o + (oq - o) * quantize) - start;
        // A partial pull can still bring the ends together or past each other; such a note gets a
        // quarter beat.
        if (length < 0.01)
            length = 0.25;
        note.startBeat = start;
        note.lengthBeats = length;
    }
    return note;
}

// The result is the area covered by the drawn lines and their strokes, empty when nothing was
// drawn.
juce::Rectangle<int> drawTracePreview (const RollPaintContext& paint, const ScanTraceState& trace)
{
    if (! trace.active || trace.notes.empty())
        return {};
    auto& g = paint.g;
    const auto& geo = paint.geometry;
    const float s = geo.uiScale();
    const float row = geo.rowHeight();
    const float pulse = 0.5f + 0.5f * std::sin (trace.pulsePhase);
    juce::Rectangle<float> drawn;
    for (const auto& n : trace.notes)
    {
        const float width = (float) (n.lengthBeats * geo.pixelsPerBeat());
        // Written as a negated comparison so that a width that is not a number is skipped as well.
        if (! (width >= 1.0f))
            continue;
        const float left = geo.beatToX (n.startBeat);
        const float centre = geo.noteRowToY (juce::jlimit (0, 127, (int) n.note)) + row / 2.0f;
        // Point times are fractions of the note's width. Values are semitones from the note's row,
        // subtracted because y grows downwards.
        const auto at = [&] (const spectral::TracedPitchPoint& p) {
            return juce::Point<float> (left + width * (float) p.time, centre - (float) p.value * row);
        };
        juce::Path line;
        // A record without points is drawn as a flat line at its note's pitch.
        if (n.points.empty())
        {
            line.startNewSubPath (left, centre);
            line.lineTo (left + width, centre);
        }
        for (size_t i = 0; i < n.points.size(); ++i)
        {
            const auto& p = n.points[i];
            const auto here = at (p);
            if (i == 0)
                line.startNewSubPath (here);
            else if (p.hasHandles)
            {
                // Handles are in the note's width across and rows upwards, as the finished curve's are.
                const auto& previous = n.points[i - 1];
                const auto from = at (previous);
                line.cubicTo (from + juce::Point<float> ((float) previous.outX * width, -(float) previous.outY * row),
                              here + juce::Point<float> ((float) p.inX * width, -(float) p.inY * row), here);
            }
            else
                line.lineTo (here);
        }
        // A soft glow under a brighter core, breathing with the stroke.
        const auto accent = paint.themes.accent();
        const struct
        {
            float width, alpha;
        } strokes[] = { { 6.0f, 0.15f + 0.15f * pulse }, { 3.0f, 0.35f + 0.1f * pulse }, { 1.5f, (float) 0xe6 / 255.0f } };
        // The strokes are listed from widest to narrowest, so each one is painted on top of the
        // fainter one before it.
        for (const auto& stroke : strokes)
        {
            g.setColour (accent.withAlpha (stroke.alpha));
            g.strokePath (line, juce::PathStrokeType (stroke.width * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        // Widened by the broadest stroke first: a flat line's bounds have no height of their own.
        const auto bounds = line.getBounds().expanded (4.0f * s);
        drawn = drawn.isEmpty() ? bounds : drawn.getUnion (bounds);
    }
    return drawn.getSmallestIntegerContainer();
}
} // namespace scanTrace

// The snapshot is stored before the first point is measured, because scanPositionAt reads it.
// Clearing path and notes keeps a previous stroke's leftovers out of this one.
ScanTraceGesture::ScanTraceGesture (const RollContext& context, const RollPress& press) : EditingGesture (context)
{
    auto& trace = traceOf (context);
    trace.active = true;
    trace.path.clear();
    trace.notes.clear();
    trace.snapshot = currentPicture (context);
    trace.pulsePhase = 0.0f;
    trace.path.push_back (scanTrace::scanPositionAt (context, press.x, press.y));
    showTraceBrush (context, press.y);
    context.host.startRollTimer (30);
    context.host.repaintRoll();
}

bool ScanTraceGesture::step (const RollContext& context, const RollPress& press)
{
    auto& trace = traceOf (context);
    if (! trace.active)
        return false;
    const auto picture = currentPicture (context);
    // The pictures are compared by identity, so a newly rendered picture, another active layer or
    // a picture that has gone all end the trace.
    if (picture != trace.snapshot)
    {
        dropTrace (context, true);
        return false;
    }
    const auto p = scanTrace::scanPositionAt (context, press.x, press.y);
    // Tiny movements are not recorded: a new point needs more than 0.1 frames or 0.05 semitones of
    // distance from the last one.
    if (trace.path.empty() || std::abs (p.frame - trace.path.back().frame) > 0.1 || std::abs (p.pitch - trace.path.back().pitch) > 0.05)
        trace.path.push_back (p);
    // While the analysis is not ready the path grows and what was found so far stays.
    if (trace.path.size() > 1 && picture != nullptr)
        if (auto found = traceAlong (*picture, trace.path, context.registries.folderStates.get<ScanPanelState>()))
            trace.notes = std::move (*found);
    // At 0.15 a step, one pulse takes about 42 steps; the wrap keeps the phase from growing during
    // a long stroke.
    trace.pulsePhase = std::fmod (trace.pulsePhase + 0.15f, juce::MathConstants<float>::twoPi);
    context.host.repaintRoll();
    return false; // nothing of the sketch changes until the release
}

bool ScanTraceGesture::finish (const RollContext& context, const RollPress& release)
{
    auto& trace = traceOf (context);
    if (! trace.active)
        return false;
    showCursorAfterTrace (context, release.y);
    // The picture may have been replaced after the last step, so it is compared once more before a
    // note is made from it.
    if (currentPicture (context) != trace.snapshot)
    {
        dropTrace (context, true);
        return false;
    }
    const auto& panel = context.registries.folderStates.get<ScanPanelState>();
    // The note must be built before dropTrace, which clears the records it is made from. The
    // dropping comes before the early return, so a trace that found nothing is cleared too.
    const auto note = scanTrace::noteFromTrace (context, trace.notes, panel.traceSmoothing, panel.traceQuantize);
    dropTrace (context, false);
    auto* seq = sequence();
    if (! note || seq == nullptr)
        return false;
    auto& selection = context.state.selection;
    selection.clear();
    const int id = seq->addNote (*note);
    selection.notes.insert (id);
    selection.primaryId = *selection.notes.begin();
    // True reports that the sequence was changed, unlike the exits above, which leave it as it
    // was.
    return true;
}

// The state lives outside the gesture and would otherwise stay active, with its preview, after the
// stroke is undone.
void ScanTraceGesture::rolledBack (const RollContext& context)
{
    dropTrace (context, false);
}
} // namespace glimmerkey::pianoroll
