/*
 * Copies a time range of the lane open in the expression panel, pastes it stretched over a target
 * range, and deletes selected points. The clipboard keeps point times as 0..1 of the copied range,
 * plus that range's width, so controller lanes timed in beats and note curves timed as a fraction
 * of the note share one paste routine. An edit builds a complete new point list beside the model,
 * hands it over inside one keyedits::asOneStep call, then refreshes the model's copy, drops the
 * selection and repaints. The boolean results say whether the request was taken up, which can be
 * true even when nothing changed.
 */
#include "pianoroll/lanes/LaneClipboard.h"

#include "model/CCAutomationLane.h"
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lanes/LaneCurveEdits.h"
#include "pianoroll/lanes/LanesState.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
LanesState& clipboardLanes (const RollContext& context)
{
    return context.registries.folderStates.get<LanesState>();
}

bool hasHandles (const model::AutomationPoint& p) noexcept
{
    return p.handleInX != 0 || p.handleInY != 0 || p.handleOutX != 0 || p.handleOutY != 0;
}

void sortByTime (std::vector<model::AutomationPoint>& points)
{
    // Stable, so points at equal times keep their order: those already in the lane stay ahead of
    // pasted ones.
    std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
}

/** What a clipboard may hold: finite times and values, values inside 0..1. */
std::vector<model::AutomationPoint> sanitised (const std::vector<model::AutomationPoint>& points)
{
    std::vector<model::AutomationPoint> out;
    out.reserve (points.size());
    for (auto p : points)
    {
        if (! std::isfinite (p.time) || ! std::isfinite (p.value))
            continue;
        // A broken handle costs only that offset, not the whole point.
        for (double* h : { &p.handleInX, &p.handleInY, &p.handleOutX, &p.handleOutY })
            if (! std::isfinite (*h))
                *h = 0.0;
        p.time = juce::jlimit (0.0, 1.0, p.time);
        p.value = juce::jlimit (0.0, 1.0, p.value);
        out.push_back (p);
    }
    return out;
}

/** Places the clipboard's points over [start, start + width] among `kept`. */
void placeInto (std::vector<model::AutomationPoint>& kept, const std::vector<model::AutomationPoint>& clip, double start, double width,
                double nudge, double lo, double hi)
{
    const double middle = start + width / 2.0;
    for (auto p : clip)
    {
        // Maps 0..1 onto the target: with start 4 and width 2, a point at 0.25 lands on 4.5.
        double t = juce::jlimit (lo, hi, start + width * p.time);
        if (hasHandles (p))
        {
            // Only the time offsets stretch with the width; the vertical ones are in value units,
            // which a paste leaves as they are.
            p.handleInX *= width;
            p.handleOutX *= width;
        }
        // A point landing within 0.001 of one already in the list moves once towards the middle.
        // With a target of 4 to 6, kept points on both edges and a nudge of 0.002, the clip's ends
        // go to 4.002 and 5.998, so the old edge points survive and the curve steps just inside
        // them. kept grows in this loop, so clip points placed earlier are compared too.
        for (const auto& q : kept)
            if (std::abs (q.time - t) < 0.001)
            {
                t = juce::jlimit (lo, hi, t + (t < middle ? nudge : -nudge));
                break;
            }
        p.time = t;
        kept.push_back (p);
    }
    sortByTime (kept);
}

const model::CCAutomationLane* laneById (const RollContext& context, int id)
{
    // Synced first so the search sees the current lanes. The result points into the model's own
    // list, so callers copy the id out before they edit.
    context.model.syncLanes();
    for (const auto& lane : context.model.lanes())
        if (lane.laneId == id)
            return &lane;
    return nullptr;
}
} // namespace

// Straight-line value of a lane at a beat, for points sorted by time. Outside the points the
// nearest end's value holds, and an empty lane reads as 0.5.
double ccLaneValueAt (const std::vector<model::AutomationPoint>& points, double beat) noexcept
{
    if (points.empty())
        return 0.5;
    if (beat <= points.front().time)
        return points.front().value;
    if (beat >= points.back().time)
        return points.back().value;
    // The early returns leave a beat strictly between the first and last times, so the search
    // finds neither the first point nor the end, and the point before it exists. Points (4, 0.2)
    // and (6, 0.8) give 0.5 at beat 5.
    const auto it = std::upper_bound (points.begin(), points.end(), beat, [] (double b, const auto& p) { return b < p.time; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    const double span = b.time - a.time;
    return span > 0.0 ? a.value + (b.value - a.value) * (beat - a.time) / span : b.value;
}

// Returns false when the panel is closed or has no range to copy, and true once a range applies,
// even if it is empty or its source is gone. The clipboard is cleared only after those checks, so
// such a copy leaves the earlier contents in place.
bool copyLaneRange (const RollContext& context)
{
    auto& lanes = clipboardLanes (context);
    const auto& panel = context.state.panels.expression;
    if (! panel.open)
        return false;
    auto& clip = lanes.clipboard;
    if (panel.laneKind == 4 && lanes.ccTimeRange.on && panel.laneId >= 0)
    {
        const double u = juce::jmin (lanes.ccTimeRange.b0, lanes.ccTimeRange.b1), v = juce::jmax (lanes.ccTimeRange.b0, lanes.ccTimeRange.b1);
        const auto* lane = laneById (context, panel.laneId);
        if (lane == nullptr || ! (u < v) || lane->points.empty())
            return true;
        clip = {};
        clip.kind = 4;
        clip.span = v - u;
        clip.sourceLane = lane->laneId;
        // The curve's values at both edges become points of their own, so the clip spans the full
        // 0..1 even when no lane point sits on an edge.
        clip.points.push_back ({ 0.0, ccLaneValueAt (lane->points, u) });
        for (const auto& p : lane->points)
            if (p.time > u && p.time < v)
            {
                auto q = p;
                q.time = (p.time - u) / clip.span;
                clip.points.push_back (q);
            }
        clip.points.push_back ({ 1.0, ccLaneValueAt (lane->points, v) });
        return true;
    }
    const auto& range = lanes.noteTimeRange;
    // Lane kinds 1 to 3 are the note's curves 0 to 2, hence the subtraction below; 4 is a
    // controller lane.
    if (panel.laneKind >= 1 && panel.laneKind <= 3 && range.on && range.noteId >= 0)
    {
        const double u = juce::jmin (range.f0, range.f1), v = juce::jmax (range.f0, range.f1);
        const auto* note = context.model.notes().findById (range.noteId);
        if (note == nullptr || ! (u < v))
            return true;
        const auto& curve = note->expressionCurve (panel.laneKind - 1);
        if (curve.empty())
            return true;
        clip = {};
        clip.kind = panel.laneKind;
        clip.span = v - u;
        // Handle time offsets are rescaled like the times: 0.1 in a range of 0.5 is stored as 0.2,
        // and a paste of width 0.25 turns it into 0.05.
        const double scale = clip.span > 1e-9 ? 1.0 / clip.span : 1.0;
        // A curve point already on the edge is taken with its handles; otherwise the curve is
        // evaluated there and the new point has none.
        const auto edge = [&] (double at, double time) {
            for (const auto& p : curve)
                if (std::abs (p.time - at) < 1e-6)
                {
                    auto q = p;
                    q.time = time;
                    q.handleInX *= scale;
                    q.handleOutX *= scale;
                    return q;
                }
            return model::AutomationPoint { time, model::evaluateExpressionCurve (curve, at) };
        };
        clip.points.push_back (edge (u, 0.0));
        for (const auto& p : curve)
            if (p.time > u && p.time < v)
            {
                auto q = p;
                q.time = (p.time - u) / clip.span;
                q.handleInX *= scale;
                q.handleOutX *= scale;
                clip.points.push_back (q);
            }
        clip.points.push_back (edge (v, 1.0));
        return true;
    }
    return false;
}

// Reads only the clip's points and span, not its kind, so a clip from a controller lane can go
// into a note's curve and the reverse. The target is the marked range if there is one, else it
// starts at the lane's time cursor, else at the playhead.
bool pasteIntoLane (const RollContext& context)
{
    auto& lanes = clipboardLanes (context);
    const auto& panel = context.state.panels.expression;
    const auto clip = sanitised (lanes.clipboard.points);
    if (! panel.open || clip.empty())
        return false;
    const double span = std::isfinite (lanes.clipboard.span) ? juce::jmax (0.0, lanes.clipboard.span) : 0.0;
    const double playhead = context.state.transport.playheadBeat.load();
    if (panel.laneKind == 4 && panel.laneId >= 0)
    {
        const auto* lane = laneById (context, panel.laneId);
        if (lane == nullptr)
            return true;
        double start, end;
        if (lanes.ccTimeRange.on)
        {
            start = juce::jmin (lanes.ccTimeRange.b0, lanes.ccTimeRange.b1);
            end = juce::jmax (lanes.ccTimeRange.b0, lanes.ccTimeRange.b1);
        }
        else
        {
            start = lanes.ccTimeCursor.on ? lanes.ccTimeCursor.beat : playhead;
            end = start + span;
        }
        // Time before beat 0 is cut off, which narrows the target: a range from -1 to 3 is pasted
        // over 0 to 3.
        const double w = juce::jmax (0.0, start);
        double width = end - w;
        // A target with practically no width falls back to the length that was copied.
        if (width < 0.001)
            width = span;
        std::vector<model::AutomationPoint> kept;
        // Points strictly inside the target are replaced; those on its edges stay, so the curve
        // outside keeps its shape.
        for (const auto& p : lane->points)
            if (! (p.time > w + 1e-6 && p.time < end - 1e-6))
                kept.push_back (p);
        placeInto (kept, clip, w, width, 0.002, 0.0, std::numeric_limits<double>::max());
        const int id = lane->laneId;
        keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
            seq.setCCLanePoints (id, kept);
            return true;
        });
        context.model.syncLanes();
        // The selection holds indexes into the old list, which would now name other points.
        lanes.ccSelection.clear();
        context.host.repaintRoll();
        return true;
    }
    const int primary = context.state.selection.primaryId;
    if (panel.laneKind < 1 || panel.laneKind > 3 || primary < 0)
        return false;
    const auto* note = context.model.notes().findById (primary);
    if (note == nullptr)
        return true;
    double g, h;
    if (lanes.noteTimeRange.on && lanes.noteTimeRange.noteId == primary)
    {
        g = juce::jmin (lanes.noteTimeRange.f0, lanes.noteTimeRange.f1);
        h = juce::jmax (lanes.noteTimeRange.f0, lanes.noteTimeRange.f1);
    }
    else
    {
        // The playhead becomes a fraction of the note: beat 9 in a note starting at 8 and 4 beats
        // long gives 0.25. Outside the note it is held to the nearer end.
        g = lanes.noteTimeCursor.on && lanes.noteTimeCursor.noteId == primary
                ? lanes.noteTimeCursor.f
                : juce::jlimit (0.0, 1.0, note->lengthBeats > 0.0 ? (playhead - note->startBeat) / note->lengthBeats : 0.0);
        // Stops at the note's end, squeezing the clip: from 0.9 with a span of 0.3 it is pasted
        // over 0.9 to 1. A span of 0.01 or less uses a fifth of the note instead.
        h = juce::jmin (1.0, g + (span > 0.01 ? span : 0.2));
    }
    const int kind = panel.laneKind - 1;
    std::vector<model::AutomationPoint> kept;
    for (const auto& p : note->expressionCurve (kind))
        if (! (p.time > g + 1e-6 && p.time < h - 1e-6))
            kept.push_back (p);
    placeInto (kept, clip, g, h - g, 0.0015, 0.0, 1.0);
    keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
        lanecurves::setPoints (seq, primary, kind, kept);
        return true;
    });
    lanes.exprSelection.clear();
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

bool deleteLanePoints (const RollContext& context)
{
    auto& lanes = clipboardLanes (context);
    const auto& panel = context.state.panels.expression;
    if (! panel.open)
        return false;
    // Works on its own copy, from the highest index down so that the remaining indexes stay valid,
    // and stops at two points. With all of four points selected, 3 and 2 go while 0 and 1 stay.
    const auto removeSelected = [] (std::vector<model::AutomationPoint> points, const std::set<int>& indexes) {
        for (auto it = indexes.rbegin(); it != indexes.rend() && points.size() > 2; ++it)
            if (*it >= 0 && *it < (int) points.size())
                points.erase (points.begin() + *it);
        return points;
    };
    // The selection must belong to the lane on show, or its indexes would be applied to another
    // lane's points.
    if (panel.laneKind == 4 && lanes.ccSelection.owner == panel.laneId && ! lanes.ccSelection.indexes.empty())
    {
        const auto* lane = laneById (context, panel.laneId);
        if (lane == nullptr || lane->points.size() <= 2)
            return false;
        const auto points = removeSelected (lane->points, lanes.ccSelection.indexes);
        const int id = lane->laneId;
        keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
            seq.setCCLanePoints (id, points);
            return true;
        });
        context.model.syncLanes();
        lanes.ccSelection.clear();
        context.host.repaintRoll();
        return true;
    }
    if (panel.laneKind >= 1 && panel.laneKind <= 3 && ! lanes.exprSelection.indexes.empty())
    {
        // The note comes from the selection's owner, not from the primary note as in a paste.
        const auto* note = context.model.notes().findById (lanes.exprSelection.owner);
        const int kind = panel.laneKind - 1;
        if (note == nullptr || note->expressionCurve (kind).size() <= 2)
            return false;
        const auto points = removeSelected (note->expressionCurve (kind), lanes.exprSelection.indexes);
        const int id = note->id;
        keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
            lanecurves::setPoints (seq, id, kind, points);
            return true;
        });
        lanes.exprSelection.clear();
        context.model.syncNotes();
        context.host.repaintRoll();
        return true;
    }
    return false;
}
} // namespace glimmerkey::pianoroll
