#include "pianoroll/notes/PointBoxGesture.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/notes/NotesState.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int pointBoxBody = 8;

bool boxMovesLeft (int h) noexcept { return h == 0 || h == 6 || h == 7; }
bool boxMovesRight (int h) noexcept { return h == 2 || h == 3 || h == 4; }
bool boxMovesTop (int h) noexcept { return h == 0 || h == 1 || h == 2; }
bool boxMovesBottom (int h) noexcept { return h == 4 || h == 5 || h == 6; }
} // namespace

PointBoxGesture::PointBoxGesture (const RollContext& context, int h, const RollPress& press)
    : EditingGesture (context), handle (h)
{
    if (sequence() == nullptr)
        return;
    // Points never set by hand get the value drawn for them inside this gesture's undo step.
    pressPoints = context.state.selection.points;
    start = takePointBoxStart (context);
    if (start.isEmpty())
        return;
    publishNow (context);
    const auto g = context.surface.geometry();
    const double beat = g.xToBeat (press.x), pitch = g.yToNearestPitch (press.y);
    const double left = start.earliestBeat, right = start.latestBeat;
    const double bottom = start.lowestPitch, top = start.highestPitch;
    const bool body = handle == pointBoxBody;
    grabBeat = (body ? (left + right) * 0.5 : boxMovesLeft (h) ? left : boxMovesRight (h) ? right : beat) - beat;
    grabPitch = (body ? (top + bottom) * 0.5 : boxMovesTop (h) ? top : boxMovesBottom (h) ? bottom : pitch) - pitch;
    if (! std::isfinite (grabBeat) || ! std::isfinite (grabPitch))
        grabBeat = grabPitch = 0.0;
}

void PointBoxGesture::rolledBack (const RollContext& context)
{
    context.state.selection.points = pressPoints;
}

bool PointBoxGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || start.isEmpty() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto g = context.surface.geometry();
    const double beat = g.xToBeat (press.x) + grabBeat;
    // The pitch whose drawn line runs through the pointer (points sit on their rows' middles).
    const double pitch = g.yToNearestPitch (press.y) + grabPitch;
    const double left = start.earliestBeat, right = start.latestBeat;
    const double bottom = start.lowestPitch, top = start.highestPitch;
    const double width = right - left, height = top - bottom;

    // Maps a selected point's beat and pitch; and how much its handles' widths and heights scale.
    double dt = 0.0, dp = 0.0;
    double newLeft = left, newRight = right, newTop = top, newBottom = bottom;
    if (handle == pointBoxBody)
    {
        const double centre = (left + right) * 0.5;
        dt = beat - centre;
        if (! press.mods.isAltDown())
            dt = snapBeat (context, dt + centre, false) - centre;
        dp = pitch - (top + bottom) * 0.5;
    }
    else
    {
        if (boxMovesLeft (handle))
            newLeft = juce::jmin (beat, right - 0.001);
        if (boxMovesRight (handle))
            newRight = juce::jmax (beat, left + 0.001);
        if (boxMovesTop (handle))
            newTop = juce::jmax (pitch, bottom + 0.01);
        if (boxMovesBottom (handle))
            newBottom = juce::jmin (pitch, top - 0.01);
    }
    const bool scalesTime = handle != pointBoxBody && width >= 1e-4;
    const bool scalesPitch = handle != pointBoxBody && height >= 0.001;
    const double timeFactor = scalesTime ? (newRight - newLeft) / width : 1.0;
    const double pitchFactor = scalesPitch ? (newTop - newBottom) / height : 1.0;
    const auto mapBeat = [&] (double b) { return handle == pointBoxBody ? b + dt : scalesTime ? (b - left) * timeFactor + newLeft : b; };
    const auto mapPitch = [&] (double q) {
        return handle == pointBoxBody ? q + dp : scalesPitch ? (q - bottom) * pitchFactor + newBottom : q;
    };

    for (const auto& from : start.notes)
    {
        const auto note = seq->findNote (from.noteId);
        if (! note || from.lengthBeats <= 0.0)
            continue;
        const double base = from.pitch + note->microPitch;
        struct Placed
        {
            model::PitchPoint point;
            double beat;
            bool selected;
        };
        std::vector<Placed> placed;
        placed.reserve (from.points.size());
        double lo = from.startBeat, hi = from.startBeat + shortestDraggedLength;
        for (size_t i = 0; i < from.points.size(); ++i)
        {
            auto p = from.points[i];
            double b = from.startBeat + p.time * from.lengthBeats;
            if (from.selected[i])
            {
                b = mapBeat (b);
                p.pitch = mapPitch (base + p.pitch) - base;
                p.handleInX *= timeFactor;
                p.handleOutX *= timeFactor;
                p.handleInY *= pitchFactor;
                p.handleOutY *= pitchFactor;
            }
            if (! std::isfinite (b) || ! std::isfinite (p.pitch))
                return false;
            lo = juce::jmin (lo, b);
            hi = juce::jmax (hi, b);
            placed.push_back ({ p, b, from.selected[i] });
        }
        lo = juce::jmax (0.0, lo);
        const double pressEnd = from.startBeat + from.lengthBeats;
        hi = juce::jmax (hi, pressEnd);
        // A note only ever grows to hold its points; it keeps its own ends otherwise.
        if (std::abs (lo - from.startBeat) > 1e-4 || std::abs (hi - pressEnd) > 1e-4)
            seq->setNoteTiming (from.noteId, lo, juce::jmax (shortestDraggedLength, hi - lo));
        else
            lo = from.startBeat, hi = pressEnd;
        const double span = juce::jmax (shortestDraggedLength, hi - lo);
        for (auto& pl : placed)
            pl.point.time = juce::jlimit (0.0, 1.0, (pl.beat - lo) / span);
        std::stable_sort (placed.begin(), placed.end(), [] (const auto& a, const auto& b) { return a.point.time < b.point.time; });
        std::vector<model::PitchPoint> points;
        points.reserve (placed.size());
        // A point carried past a neighbour changes its index: the selection follows the point.
        auto& selection = context.state.selection;
        for (size_t i = 0; i < placed.size(); ++i)
        {
            points.push_back (placed[i].point);
            if (placed[i].selected)
                selection.points.insert (from.noteId, (int) i);
            else
                selection.points.erase (from.noteId, (int) i);
        }
        seq->setPitchPoints (from.noteId, points);
    }
    for (const auto& from : start.notes)
    {
        context.hooks.reanchorNoteLfos (from.noteId);
        context.hooks.reanchorNoteExpressionLfos (from.noteId);
    }
    return true;
}
} // namespace glimmerkey::pianoroll
