/*
 * Decides what a mouse press does while a pitch LFO is open for editing on its note.
 * pressLfoInPlace takes one snapshot of the open LFO's geometry and offers the press to a fixed
 * sequence of steps, in which the first to return true consumes it; false from the whole lets the
 * press go on to other handlers. Clicks that finish at once store an envelope as their own undo
 * step, while drags begin a gesture first and then write any starting change inside that gesture's
 * transaction. Steps that decline leave the model untouched, so the snapshot's pointers stay good
 * for the next step.
 */
#include "pianoroll/lfo/LfoInPlacePresses.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/lfo/LfoEnvelopeDrag.h"
#include "pianoroll/lfo/LfoGestures.h"
#include "pianoroll/lfo/LfoInPlaceEdits.h"
#include "pianoroll/lfo/OpenLfoGeometry.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/paint/LfoBandGeometry.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
using Part = LfoEnvelopeDrag::Part;
using lfoInPlace::OpenLfo;
using lfoInPlace::hasHandles;
// Distances in view pixels. The swallow reach is the widest, so a near miss around a point or
// handle doesn't close the edit.
constexpr float handleReach = 9.0f, pointReach = 11.0f, speedPointReach = 12.0f, swallowReach = 18.0f;

// Starts an envelope drag on point `index`, with `at` as the screen position of that point and
// `panel` set only for the speed envelope. Callers that also change the envelope call this first,
// because the write functions need the gesture's transaction to be open.
void pull (const RollContext& context, const RollPress& press, Part part, int index, juce::Point<float> at,
           juce::Rectangle<float> panel = {})
{
    context.gestures.begin (context, std::make_unique<LfoEnvelopeDrag> (context, part, index, at, panel, press.point()));
    context.host.repaintRoll();
}

/** Step 1: a handle of a depth-envelope point (no in handle on the first, no out on the last). */
bool pressHandle (const RollContext& context, const RollPress& press, const OpenLfo& o)
{
    const auto& env = o.lfo->depthPoints;
    for (const auto& [i, at] : o.points)
    {
        if (! hasHandles (env[(size_t) i]))
            continue;
        for (const bool in : { true, false })
        {
            // The first point has nothing before it and the last nothing after it, so those
            // handles can't be grabbed.
            if ((in && i == 0) || (! in && i + 1 == (int) env.size()))
                continue;
            if (o.handleOf (i, at, in).getDistanceFrom (press.point()) > handleReach)
                continue;
            // Works on a copy, since the envelope belongs to the roll's note list and changes only
            // through the store and write functions.
            auto edited = env;
            auto& p = edited[(size_t) i];
            if (press.mods.isRightButtonDown())
            {
                // A right click zeroes both handles of the point, whichever of the two was hit.
                p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
                lfoInPlace::storeDepthEnvelope (context, edited);
                return true;
            }
            // Alt detaches the pair for this drag. The flag is written after the gesture has
            // begun, so the detaching belongs to the same edit as the drag, and the sync then
            // brings it into the roll's notes.
            const bool breaks = press.mods.isAltDown() && ! p.broken;
            pull (context, press, in ? Part::depthHandleIn : Part::depthHandleOut, i, at);
            if (breaks)
            {
                p.broken = true;
                lfoInPlace::writeDepthEnvelope (context, edited);
                context.model.syncNotes();
            }
            return true;
        }
    }
    return false;
}

/** Step 2: a depth-envelope point. */
bool pressPoint (const RollContext& context, const RollPress& press, const OpenLfo& o)
{
    const auto& env = o.lfo->depthPoints;
    for (const auto& [i, at] : o.points)
    {
        // The first point in reach wins, in envelope order, even if a later one lies nearer.
        if (at.getDistanceFrom (press.point()) > pointReach)
            continue;
        auto edited = env;
        auto& p = edited[(size_t) i];
        const bool last = i + 1 == (int) env.size();
        const auto& m = press.mods;
        if (m.isRightButtonDown())
        {
            // An envelope keeps at least two points.
            if (edited.size() >= 3)
            {
                // With three points one can go and two remain; with two the press is still
                // consumed but nothing is deleted.
                edited.erase (edited.begin() + i);
                lfoInPlace::storeDepthEnvelope (context, edited);
            }
            return true;
        }
        if (m.isMiddleButtonDown())
        {
            // The middle button works as a toggle: a point with handles loses them at once, a
            // point without gets a flat pair and starts pulling one.
            if (hasHandles (p))
            {
                p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
                lfoInPlace::storeDepthEnvelope (context, edited);
                return true;
            }
            // Handles start 0.08 of the LFO's span long but don't reach past its ends: a point at
            // time 0.95 gets an out handle of 0.05 and an in handle of -0.08. The outer side of an
            // end point stays at zero.
            p.handleOutX = last ? 0.0 : juce::jmin (0.08, 1.0 - p.time);
            p.handleInX = i == 0 ? 0.0 : -juce::jmin (0.08, p.time);
            p.handleInY = p.handleOutY = 0.0;
            p.broken = false;
            // The out handle is the one pulled, except on the last point, which only has an in
            // handle.
            pull (context, press, last ? Part::depthHandleIn : Part::depthHandleOut, i, at);
            lfoInPlace::writeDepthEnvelope (context, edited);
            context.model.syncNotes();
            return true;
        }
        // Alt on a point with handles discards the old pair and pulls a new, joined one out of the
        // point. Without handles, Alt falls through to the plain point drag below.
        if (m.isAltDown() && hasHandles (p))
        {
            p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
            p.broken = false;
            pull (context, press, last ? Part::depthHandleIn : Part::depthHandleOut, i, at);
            lfoInPlace::writeDepthEnvelope (context, edited);
            context.model.syncNotes();
            return true;
        }
        pull (context, press, Part::depthPoint, i, at);
        return true;
    }
    return false;
}

/** Steps 3 and 8: the lock buttons and the phase (flip) button. */
bool pressButtons (const RollContext& context, const RollPress& press, const OpenLfo& o)
{
    if (press.mods.isRightButtonDown())
        return false;
    const auto& layout = context.surface.layout();
    // Each button accepts presses up to 3 pixels outside its bounds, the same margin its hover
    // uses.
    for (int lock = 0; lock < 2; ++lock)
        if (o.target (layout, lock == 0 ? "lfoLockStart" : "lfoLockEnd").expanded (3.0f).contains (press.point()))
        {
            lfoInPlace::toggleSpeedLock (context, lock);
            return true;
        }
    return false;
}

/** Step 7: the span's end grips drag the pitch point the LFO is anchored to. */
bool pressGrip (const RollContext& context, const RollPress& press, const OpenLfo& o)
{
    const auto& layout = context.surface.layout();
    for (const bool start : { true, false })
    {
        if (! o.target (layout, start ? "lfoTickStart" : "lfoTickEnd").expanded (3.0f).contains (press.point()))
            continue;
        const int anchor = start ? o.lfo->startAnchor : o.lfo->endAnchor;
        // The anchor is an index into the note's pitch points. If it matches none of them there is
        // nothing to drag, and the press goes on to the later steps.
        if (anchor < 0 || anchor >= (int) o.note->pitchPoints.size())
            return false;
        context.state.selection.primaryId = o.noteId;
        PointDragGesture::Press grabbed;
        grabbed.noteId = o.noteId;
        grabbed.index = anchor;
        // The gesture gets the point's time and shown value as they are at the press, so that it
        // can measure the drag from them.
        grabbed.startTime = o.note->pitchPoints[(size_t) anchor].time;
        grabbed.startValue = curveGeometry::shownValue (*o.note, anchor);
        context.gestures.begin (context, std::make_unique<PointDragGesture> (context, grabbed, press));
        context.host.setRollCursor (juce::MouseCursor::LeftRightResizeCursor);
        context.host.repaintRoll();
        return true;
    }
    return false;
}

/** Step 10: the speed panel's points, or a new one where the panel is pressed. */
bool pressSpeedPanel (const RollContext& context, const RollPress& press, const OpenLfo& o)
{
    const auto panel = o.target (context.surface.layout(), "lfoSpeedPanel");
    // The empty test also guarantees a width and height above zero for the divisions below.
    if (panel.isEmpty() || ! panel.expanded (6.0f).contains (press.point()))
        return false;
    const auto& m = press.mods;
    auto speed = o.lfo->speedPoints;
    for (int i = 0; i < (int) speed.size(); ++i)
    {
        const auto& p = speed[(size_t) i];
        // Time runs from 0 at the panel's left edge to 1 at its right, speed from 0 at the bottom
        // to 1 at the top. The hover uses the same mapping, so both must change together.
        const juce::Point<float> at (panel.getX() + panel.getWidth() * (float) p.time,
                                     panel.getBottom() - panel.getHeight() * (float) juce::jlimit (0.0, 1.0, p.pitch));
        if (at.getDistanceFrom (press.point()) > speedPointReach)
            continue;
        if (! m.isRightButtonDown())
            pull (context, press, Part::speedPoint, i, at, panel);
        else if (speed.size() >= 3)
        {
            speed.erase (speed.begin() + i);
            lfoInPlace::storeSpeedEnvelope (context, speed);
        }
        return true;
    }
    // Away from the points these buttons do nothing, but the press is consumed so that it doesn't
    // reach the steps behind the panel and close the edit.
    if (m.isRightButtonDown() || m.isMiddleButtonDown())
        return true;
    double t = (press.x - panel.getX()) / panel.getWidth();
    const double span = o.lfo->endTime - o.lfo->startTime;
    const double length = o.note->lengthBeats;
    if (span > 1e-9 && length > 1e-9)
    {
        // Snapping happens in song beats, so the panel position is converted there and back. For a
        // note at beat 8, 4 beats long, with an LFO from 0.25 to 0.75, t = 0.55 is beat 10.1;
        // snapped to beat 10 it returns as t = 0.5. Spans or notes of almost no length skip this,
        // which avoids dividing by zero.
        const double beat = snapBeat (context, (t * span + o.lfo->startTime) * length + o.note->startBeat, m.isAltDown());
        t = ((beat - o.note->startBeat) / length - o.lfo->startTime) / span;
    }
    model::PitchPoint added;
    // Keeps the new point strictly between times 0 and 1, so it can't land on an end of the span.
    added.time = juce::jlimit (0.001, 0.999, t);
    added.pitch = juce::jlimit (0.0, 1.0, (double) ((panel.getBottom() - press.y) / panel.getHeight()));
    speed.push_back (added);
    // The stable sort leaves the new point behind older ones at the same time, so the search
    // below, which keeps the last match, finds the new one.
    std::stable_sort (speed.begin(), speed.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    int index = 0;
    for (int i = 0; i < (int) speed.size(); ++i)
        if (std::abs (speed[(size_t) i].time - added.time) < 1e-9)
            index = i;
    // The index already counts the new point, which the write below puts into the envelope, so the
    // two calls belong together.
    pull (context, press, Part::speedPoint, index, press.point(), panel);
    lfoInPlace::writeSpeedEnvelope (context, speed);
    context.model.syncNotes();
    return true;
}

/** Step 11 with Alt or the middle button: a depth point added where the LFO is pressed, its out
    handle pulled at once. */
bool addDepthPoint (const RollContext& context, const RollPress& press, const OpenLfo& o)
{
    const auto g = context.surface.geometry();
    const auto s = hits::noteScreen (g, *o.note);
    const auto& lfo = *o.lfo;
    // Phrased as a negation so that a width that isn't a number is refused as well.
    if (! (s.width > 1.0f))
        return false;
    // Here t is a fraction of the note, not of the LFO. The margins keep the new point off both
    // ends, and an LFO shorter than about 0.0002 of its note has no room for one.
    const double lo = lfo.startTime + 0.0001, hi = lfo.endTime - 0.0001;
    if (! (lo < hi))
        return false;
    double t = juce::jlimit (lo, hi, (double) ((press.x - s.x) / s.width));
    // Ctrl takes the place that Alt has in the speed panel as the switch for free placement,
    // because Alt is already one of the ways to reach this step. The second clamp is needed since
    // snapping can move the point out of the span.
    if (o.note->lengthBeats > 0.0)
        t = juce::jlimit (lo, hi, (snapBeat (context, o.note->startBeat + t * o.note->lengthBeats, press.mods.isCtrlDown())
                                   - o.note->startBeat) / o.note->lengthBeats);
    // Envelope times are fractions of the LFO's span: with an LFO from 0.25 to 0.75, t = 0.6
    // becomes u = 0.7.
    const double u = (t - lfo.startTime) / juce::jmax (1e-9, lfo.endTime - lfo.startTime);
    auto env = lfo.depthPoints;
    // An LFO without a depth envelope gets two points of full height to start from, so the new
    // point also begins at 1.
    if (env.empty())
    {
        env.resize (2);
        env[0].pitch = env[1].pitch = 1.0;
        env[1].time = 1.0;
    }
    model::PitchPoint added;
    added.time = u;
    // The height is read off the existing curve and not from the pointer, so adding the point
    // doesn't make the depth jump there.
    added.pitch = juce::jlimit (0.0, 1.0, model::evaluatePitchCurve (env, u));
    env.push_back (added);
    std::stable_sort (env.begin(), env.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    int index = 0;
    for (int i = 0; i < (int) env.size(); ++i)
        if (std::abs (env[(size_t) i].time - u) < 1e-12)
            index = i;
    // The handle is pulled from the snapped time on screen but from the height of the press.
    const juce::Point<float> at (s.x + s.width * (float) t, press.y);
    pull (context, press, Part::depthHandleOut, index, at);
    lfoInPlace::writeDepthEnvelope (context, env);
    context.model.syncNotes();
    return true;
}

/** Near the envelope the press is swallowed; elsewhere the edit closes. A press on a selected
    bent note's end grip closes it and goes on to the grip; one on an LFO's depth handle goes on
    with the edit open. (The repeat span's Duplicate button, where it lies over a grip, took the
    press before the LFO saw it.) */
bool closeOrSwallow (const RollContext& context, const RollPress& press, const OpenLfo& o)
{
    // Also called when the open LFO no longer exists; then there is nothing to be near, and only
    // the grip, handle and closing rules below apply.
    if (o.lfo != nullptr)
        for (const auto& [i, at] : o.points)
        {
            if (at.getDistanceFrom (press.point()) <= swallowReach)
                return true;
            if (o.width > 1.0f && hasHandles (o.lfo->depthPoints[(size_t) i])
                && (o.handleOf (i, at, true).getDistanceFrom (press.point()) <= swallowReach
                    || o.handleOf (i, at, false).getDistanceFrom (press.point()) <= swallowReach))
                return true;
        }
    const auto g = context.surface.geometry();
    auto& lfo = context.state.lfo;
    // Clears the speed panel and both point selections along with the edit, since they refer to
    // the LFO being closed.
    const auto close = [&] {
        lfo.envelopeEdit.clear();
        lfo.speedPanel.clear();
        lfo.selectedEnvelopePoint = lfo.selectedSpeedPoint = -1;
        context.host.repaintRoll();
    };
    if (hits::noteEndGripAt (g, context.model.notes(), context.state.selection, press.x, press.y) >= 0)
    {
        close();
        return false;
    }
    // Covers the depth handles of every note's LFOs, not just the open one. False without closing
    // lets the handle's own press code run while the edit stays open.
    for (const auto& note : context.model.notes())
        for (int k = 0; k < (int) note.pitchLfos.size(); ++k)
            if (const auto peak = hits::lfoPeakPoint (g, note, k); peak.exists && std::hypot (press.x - peak.x, press.y - peak.y) <= 8.0f)
                return false;
    close();
    // The click that closes the edit is used up by closing it.
    return true;
}
} // namespace

bool pressLfoInPlace (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    if (! state.lfo.envelopeEdit.isSet() || ! std::isfinite (press.x) || ! std::isfinite (press.y)
        || context.model.model() == nullptr || ! context.surface.geometry().noteGridArea().contains (press.point()))
        return false;
    // The edit can still be set although its note or LFO is gone; the snapshot then has no LFO,
    // and the edit is closed unless a depth handle was pressed.
    const auto o = lfoInPlace::openLfoOf (context);
    if (o.lfo == nullptr)
        return closeOrSwallow (context, press, o);

    // Handles of all points are tried before any point, so a short handle that overlaps its point
    // can still be grabbed.
    if (pressHandle (context, press, o) || pressPoint (context, press, o) || pressButtons (context, press, o))
        return true;
    const auto panel = o.target (context.surface.layout(), "lfoSpeedPanel");
    // A pitch point under the pointer beats the LFO's remaining controls and is left to later
    // handlers, except in the speed panel, which covers what lies beneath it.
    if (! panel.expanded (6.0f).contains (press.point()) && curveGeometry::pointAt (context, press.x, press.y).isValid())
        return false;

    const auto& m = press.mods;
    const bool plainLeft = ! m.isRightButtonDown() && ! m.isMiddleButtonDown();
    const auto& layout = context.surface.layout();
    if (plainLeft && lfoInPlace::onLabel (o.target (layout, "lfoSpeedHandle"), press.point()))
    {
        context.gestures.begin (context, std::make_unique<LfoScaleGesture> (context, o.noteId, o.index,
                                                                           LfoScaleGesture::Mode::cycles, press));
        context.host.repaintRoll();
        return true;
    }
    const bool line = lfoInPlace::onDepthLine (context, press.point(), o);
    // Alt on the line adds an envelope point (what its hover offers); a plain press drags the depth.
    if (plainLeft && line && ! m.isAltDown())
    {
        // The first press of a double click has already had its drag, so the second is consumed
        // without starting another.
        if (press.clicks >= 2)
        {
            context.host.repaintRoll();
            return true;
        }
        context.gestures.begin (context, std::make_unique<LfoScaleGesture> (context, o.noteId, o.index,
                                                                           LfoScaleGesture::Mode::depth, press));
        context.host.repaintRoll();
        return true;
    }
    if (pressGrip (context, press, o))
        return true;
    if (! m.isRightButtonDown() && o.target (layout, "lfoPhase").expanded (3.0f).contains (press.point()))
    {
        lfoInPlace::flipShape (context);
        return true;
    }
    if (o.target (layout, "lfoShapeChip").expanded (3.0f).contains (press.point()))
    {
        // The callback may be unset; the press on the chip is consumed all the same.
        if (const auto& open = context.registries.folderStates.get<LfoGeneratorState>().openOnLfo)
            open (o.noteId, o.index);
        context.host.repaintRoll();
        return true;
    }
    if (pressSpeedPanel (context, press, o))
        return true;
    // The band must belong to the open LFO itself, so Alt over another LFO's band adds nothing
    // here. If the point can't be placed, the press falls through to the closing step.
    if (! m.isRightButtonDown() && (m.isAltDown() || m.isMiddleButtonDown()) && press.clicks < 2
        && (line || hits::lfoBandAt (context.surface.geometry(), context.model.notes(), press.x, press.y) == hits::NotePart { o.noteId, o.index })
        && addDepthPoint (context, press, o))
        return true;
    // A plain press in the LFO's body drags its depth, as on the line; the second press of a
    // double click only repaints, so the edit stays open for the double click's depth point.
    if (plainLeft && ! m.isAltDown()
        && hits::lfoBandAt (context.surface.geometry(), context.model.notes(), press.x, press.y) == hits::NotePart { o.noteId, o.index })
    {
        if (press.clicks < 2)
            context.gestures.begin (context, std::make_unique<LfoScaleGesture> (context, o.noteId, o.index, LfoScaleGesture::Mode::depth, press));
        context.host.repaintRoll();
        return true;
    }
    return closeOrSwallow (context, press, o);
}
} // namespace glimmerkey::pianoroll
