/*
 * Changes the length, start and pitch curve of single notes. Curve and LFO times are fractions of
 * the note's length, 0 to 1, so a new length or start means remapping them if the content is to
 * stay at the same beats. LFOs and the chop range refer to pitch points by index, and edits that
 * add or drop points correct these anchors before using them. Edits run either through editNote or
 * under sequenceMutex with a locked lookup, followed by publishNotes where the change has to be
 * published.
 */
#include "model/NoteSequence.h"
#include "model/FlatCurve.h"
#include "model/NotePitchEdits.h"
#include "model/NoteRetiming.h"

#include "model/UnitInterval.h"
#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::model
{
namespace
{
    // With offset 0.25 and scale 2, a time of 0.5 stays at 0.5 and 0.75 becomes 1; anything mapped
    // outside the note ends on its nearest edge.
    double mapTime (double t, double offset, double scale) noexcept { return clamp01 ((t - offset) * scale); }

    /** Re-expresses note times: t becomes (t - offset) * scale clamped to 0..1; x handles scale too. */
    template <typename Point>
    void mapPoints (std::vector<Point>& points, double offset, double scale)
    {
        for (auto& p : points)
        {
            p.time = mapTime (p.time, offset, scale);
            // Handles are distances from their point, so the offset does not apply to them, and
            // they are not clamped.
            p.handleInX *= scale;
            p.handleOutX *= scale;
        }
    }

    template <typename Lfo>
    void mapLfoRanges (std::vector<Lfo>& lfos, double offset, double scale)
    {
        for (auto& lfo : lfos)
        {
            lfo.startTime = mapTime (lfo.startTime, offset, scale);
            lfo.endTime = mapTime (lfo.endTime, offset, scale);
            mapPoints (lfo.generatedPoints, offset, scale);
        }
    }

    // The sign is tested first, so an unset anchor of -1 counts as invalid.
    bool isValidIndex (size_t size, int index) noexcept { return index >= 0 && index < (int) size; }

    // Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
    double roundHalfAway (double v) noexcept { return (double) std::llround (v); }

    /** Shifts the whole pitch content (points, pitch LFOs) down by diff semitones. */
    void shiftPitchContent (NoteData& note, double diff)
    {
        for (auto& p : note.pitchPoints)
            p.pitch -= diff;
        for (auto& lfo : note.pitchLfos)
        {
            lfo.startPitch -= diff;
            lfo.endPitch -= diff;
            for (auto& p : lfo.generatedPoints)
                p.pitch -= diff;
        }
    }

} // namespace

//==============================================================================
void NoteSequence::setNoteLength (int id, double lengthBeats)
{
    editNote (id, [&] (NoteData& n) { relengthNote (n, lengthBeats); });
}

// Keeps the curves at their beats while the end of the note moves. Growing 2 beats to 4 gives a
// ratio of 0.5, so a point at 0.5 lands on 0.25, still beat 1. Shrinking 4 beats to 2 gives 2, and
// a point at 0.75 is clamped to the new end.
void relengthNote (NoteData& n, double lengthBeats)
{
    // Read before the remap, which moves the very points the pins describe.
    const auto pins = n.findCurveEndPins();
    const double oldLength = n.lengthBeats;
    const double newLength = lengthBeats >= NoteData::minimumLength ? lengthBeats : NoteData::minimumLength;
    // A note of almost no length gives no usable ratio, so its curves are left as they are.
    if (oldLength > 1e-4)
    {
        const double r = oldLength / newLength;
        n.rescaleChopRange (0.0, r);
        mapPoints (n.pitchPoints, 0.0, r);
        // Pressure rests at 1.0, slide and pan at 0.5, in the order expressionCurve counts its
        // kinds. A curve the user has not edited is rebuilt flat at that value instead of being
        // remapped.
        const double neutral[3] = { 1.0, 0.5, 0.5 };
        const bool edited[3] = { n.pressureEdited, n.slideEdited, n.panEdited };
        for (int kind = 0; kind < 3; ++kind)
        {
            if (edited[kind])
                mapPoints (n.expressionCurve (kind), 0.0, r);
            else
                makeFlatCurve (n.expressionCurve (kind), neutral[kind]);
        }
        mapLfoRanges (n.pitchLfos, 0.0, r);
        mapLfoRanges (n.expressionLfos, 0.0, r);
    }
    // The order counts: pins go back onto the remapped points, and only then do the LFOs follow
    // their anchors.
    n.restoreCurveEndPins (pins);
    n.followLfoAnchors();
    n.lengthBeats = newLength;
}

// Moves both edges while the content stays at its beats. A note at beat 4 of length 4, changed to
// beat 5 and length 3, gives offset 0.25 and scale 4/3: a point at 0.5, beat 6, becomes 1/3, which
// is again beat 6. Unlike relengthNote, it remaps unedited expression curves too.
void retimeNote (NoteData& n, double startBeat, double lengthBeats)
{
    const double oldStart = n.startBeat;
    const double oldLength = n.lengthBeats;
    const auto pins = n.findCurveEndPins();
    const double newLength = lengthBeats >= NoteData::minimumLength ? lengthBeats : NoteData::minimumLength;
    const double newStart = startBeat > 0.0 ? startBeat : 0.0;

    // With the length unchanged this is a plain move: the fractions stay valid and the curves
    // travel with the note.
    if (std::abs (newLength - oldLength) >= 1e-9)
    {
        if (oldLength > 1e-4 && newLength > 1e-4)
        {
            // Uses the start and length after limiting, so the mapping agrees with what is stored
            // below even when the start was held at 0 or the length at the minimum.
            const double offset = (newStart - oldStart) / oldLength;
            const double scale = oldLength / newLength;
            n.rescaleChopRange (offset, scale);
            mapPoints (n.pitchPoints, offset, scale);
            for (int kind = 0; kind < 3; ++kind)
                mapPoints (n.expressionCurve (kind), offset, scale);
            mapLfoRanges (n.pitchLfos, offset, scale);
            mapLfoRanges (n.expressionLfos, offset, scale);
        }
        n.restoreCurveEndPins (pins);
        n.followLfoAnchors();
    }
    n.startBeat = newStart;
    n.lengthBeats = newLength;
}

void NoteSequence::setNoteTiming (int id, double startBeat, double lengthBeats)
{
    editNote (id, [&] (NoteData& n) { retimeNote (n, startBeat, lengthBeats); });
}

// Leaves the fractions alone, so the content stretches with the note: a point at 0.5 of a 2 beat
// note is at beat 1, and at beat 2 once the note has 4 beats.
void NoteSequence::setNoteLengthStretched (int id, double lengthBeats)
{
    editNote (id, [&] (NoteData& n) {
        n.lengthBeats = lengthBeats >= NoteData::minimumLength ? lengthBeats : NoteData::minimumLength;
    });
}

//==============================================================================
NoteData* NoteSequence::findNoteWithPitchPointLocked (int id, int index)
{
    // The index is checked as part of the search, so callers can use it on pitchPoints once the
    // result is not null. The callers here hold sequenceMutex across both the lookup and the edit.
    return store.editFirstWithId (id, [index] (const NoteData& n) { return isValidIndex (n.pitchPoints.size(), index); });
}

int NoteSequence::insertPitchPoint (int id, double time, double value)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr)
        return -1;
    const int index = pitchedits::insertPitchPoint (*n, time, value);
    publishNotes();
    return index;
}

// The point may end up at another index; the result is the one to go on with, or -1 when no note
// with such a point was found.
int NoteSequence::movePitchPoint (int id, int index, double time, double value)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteWithPitchPointLocked (id, index);
    if (n == nullptr)
        return -1;
    const int result = pitchedits::movePitchPoint (*n, index, time, value);
    publishNotes();
    return result;
}

// Removing an outer point also trims the note to the point that is now outermost. The steps build
// on each other: the trim sets offset and scale, the anchors are renumbered, and then the curves
// are remapped and the LFO ends read from the renumbered anchors.
void NoteSequence::removePitchPoint (int id, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteWithPitchPointLocked (id, index);
    if (n == nullptr)
        return;

    auto& points = n->pitchPoints;
    const int countBefore = (int) points.size();
    points.erase (points.begin() + index);
    // Kept from before the trim, since the scale is the old length over the new one.
    const double length = n->lengthBeats;
    const double start = n->startBeat;
    double offset = 0.0, scale = 1.0;

    if (! points.empty() && length > 0.0)
    {
        // With 4 beats and points at 0, 0.5 and 1, removing the last leaves 0.5 outermost: the
        // note becomes 2 beats long, the scale is 2 and that point is remapped to 1.
        if (index == countBefore - 1)
        {
            const double lastTime = points.back().time;
            if (lastTime > 1e-6 && lastTime < 1.0)
            {
                n->lengthBeats = std::max (length * lastTime, NoteData::minimumLength);
                // Divides by the length actually stored, so times still match when the minimum
                // length took effect.
                scale = length / n->lengthBeats;
            }
        }
        else if (index == 0)
        {
            // In the same example, removing the first point starts the note 2 beats later with 2
            // beats left. Offset 0.5 and scale 2 then take 0.5 to 0 and leave 1 at 1.
            const double firstTime = points.front().time;
            if (firstTime > 1e-6 && 1.0 - firstTime > 1e-6)
            {
                n->startBeat = start + length * firstTime;
                n->lengthBeats = std::max (length * (1.0 - firstTime), NoteData::minimumLength);
                offset = firstTime;
                scale = length / n->lengthBeats;
            }
        }
    }

    // An LFO attached to the removed point goes with it; later anchors move down.
    for (int i = (int) n->pitchLfos.size() - 1; i >= 0; --i)
    {
        auto& lfo = n->pitchLfos[(size_t) i];
        if (lfo.startAnchor == index || lfo.endAnchor == index)
        {
            n->pitchLfos.erase (n->pitchLfos.begin() + i);
            continue;
        }
        if (lfo.startAnchor > index)
            --lfo.startAnchor;
        if (lfo.endAnchor > index)
            --lfo.endAnchor;
    }

    // The chop range survives losing an end point if it can shrink inwards. An end on the removed
    // point steps back to the one before; a start there keeps its index, which now names the
    // following point. A range on 1 to 3 becomes 1 to 2 whichever end was removed.
    if (n->chopOn)
    {
        auto& chop = n->chop;
        if (chop.rangeEndAnchor >= index)
            --chop.rangeEndAnchor;
        if (chop.rangeStartAnchor > index)
            --chop.rangeStartAnchor;
        // A range on 1 to 2 that loses an end collapses to 1 to 1 and has nothing left to chop, so
        // chopping goes off and both anchors are unset.
        if (chop.rangeStartAnchor >= 0 && chop.rangeEndAnchor >= 0 && chop.rangeStartAnchor >= chop.rangeEndAnchor)
        {
            n->chopOn = false;
            chop.rangeStartAnchor = chop.rangeEndAnchor = -1;
        }
    }

    if (std::abs (scale - 1.0) >= 1e-12 || std::abs (offset) >= 1e-12)
    {
        mapPoints (n->pitchPoints, offset, scale);
        for (int kind = 0; kind < 3; ++kind)
            mapPoints (n->expressionCurve (kind), offset, scale);
        n->rescaleChopRange (offset, scale);

        // An anchored end copies the time of its point, already remapped above, so the two agree
        // exactly. An end without a valid anchor goes through the mapping on its own.
        for (auto& lfo : n->pitchLfos)
        {
            lfo.startTime = isValidIndex (points.size(), lfo.startAnchor) ? points[(size_t) lfo.startAnchor].time
                                                                           : mapTime (lfo.startTime, offset, scale);
            lfo.endTime = isValidIndex (points.size(), lfo.endAnchor) ? points[(size_t) lfo.endAnchor].time
                                                                       : mapTime (lfo.endTime, offset, scale);
            mapPoints (lfo.generatedPoints, offset, scale);
        }
        for (auto& lfo : n->expressionLfos)
        {
            // Expression LFOs anchor to the curve of their own type, not to the pitch points.
            const auto& curve = n->expressionCurve (lfo.type);
            lfo.startTime = isValidIndex (curve.size(), lfo.startAnchor) ? curve[(size_t) lfo.startAnchor].time
                                                                          : mapTime (lfo.startTime, offset, scale);
            lfo.endTime = isValidIndex (curve.size(), lfo.endAnchor) ? curve[(size_t) lfo.endAnchor].time
                                                                      : mapTime (lfo.endTime, offset, scale);
            mapPoints (lfo.generatedPoints, offset, scale);
        }
        n->followLfoAnchors();
    }
    n->alignAutoEndPoints();
    publishNotes();
}

void NoteSequence::setPitchPoints (int id, const std::vector<PitchPoint>& points)
{
    editNote (id, [&] (NoteData& n) { pitchedits::setPitchCurve (n, points); });
}

// Gives the curve a point near 0 and one near 1. A missing start is filled with a default point,
// trailing placeholders that no longer serve are dropped, and a new one is set at 1.0 if needed.
// Points at 0 and 0.6 set by the user with a placeholder at 0.8 lose the placeholder and gain one
// at 1.0 with the pitch of 0.6.
void NoteSequence::normalizePitchCurveEnds (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr)
        return;

    auto& points = n->pitchPoints;
    bool changed = false;
    if (points.empty() || points.front().time > 0.01)
    {
        points.insert (points.begin(), PitchPoint {});
        // The new front point pushes the others up by one, so set anchors follow; negative ones
        // mean no anchor and stay.
        for (auto& lfo : n->pitchLfos)
        {
            if (lfo.startAnchor >= 0)
                ++lfo.startAnchor;
            if (lfo.endAnchor >= 0)
                ++lfo.endAnchor;
        }
        if (n->chopOn)
        {
            if (n->chop.rangeStartAnchor >= 0)
                ++n->chop.rangeStartAnchor;
            if (n->chop.rangeEndAnchor >= 0)
                ++n->chop.rangeEndAnchor;
        }
        changed = true;
    }

    // A point that an LFO or the active chop range refers to must not be dropped, or that anchor
    // would point past the end.
    auto isAnchored = [n] (int index) {
        for (const auto& lfo : n->pitchLfos)
            if (lfo.startAnchor == index || lfo.endAnchor == index)
                return true;
        return n->chopOn && (n->chop.rangeStartAnchor == index || n->chop.rangeEndAnchor == index);
    };
    // Stopping at two points leaves at least one, so the reads of back() below stay valid.
    while (points.size() >= 2 && points.back().original)
    {
        const int last = (int) points.size() - 1;
        const bool redundant = std::abs (points.back().time - points[(size_t) last - 1].time) <= 1e-4
                               || points.back().time < 0.99;
        if (! redundant || isAnchored (last))
            break;
        points.pop_back();
        changed = true;
    }

    // The end is already covered; with nothing added or dropped there is nothing to publish.
    if (points.back().time > 0.99)
    {
        if (! changed)
            return;
    }
    else
    {
        PitchPoint placeholder;
        placeholder.time = 1.0;
        placeholder.original = true;
        // Takes the pitch of the last point that is not itself a placeholder, so the curve holds
        // its level to the end. If there is none, the default pitch stays.
        for (auto it = points.rbegin(); it != points.rend(); ++it)
        {
            if (! it->original)
            {
                placeholder.pitch = it->pitch;
                break;
            }
        }
        points.push_back (placeholder);
    }
    // The stable sort keeps points with equal times in order, and with them the indices that
    // anchors rely on.
    std::stable_sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });
    publishNotes();
}

void NoteSequence::setPitchPointValue (int id, int index, double value)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (auto* n = findNoteWithPitchPointLocked (id, index))
    {
        auto& p = n->pitchPoints[(size_t) index];
        p.pitch = value;
        // A point given a value counts as the user's own, so normalizePitchCurveEnds no longer
        // drops it as a placeholder.
        p.original = false;
        publishNotes();
    }
}

void NoteSequence::setPitchPointHandles (int id, int index, double inX, double inY, double outX, double outY)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (auto* n = findNoteWithPitchPointLocked (id, index))
    {
        auto& p = n->pitchPoints[(size_t) index];
        p.handleInX = inX;
        p.handleInY = inY;
        p.handleOutX = outX;
        p.handleOutY = outY;
        publishNotes();
    }
}

void NoteSequence::setPitchPointBroken (int id, int index, bool broken)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (auto* n = findNoteWithPitchPointLocked (id, index))
        n->pitchPoints[(size_t) index].broken = broken;
}

// Both calls take sequenceMutex themselves, so it must not be held on entry.
void NoteSequence::clearPitchPointHandles (int id, int index)
{
    setPitchPointHandles (id, index, 0.0, 0.0, 0.0, 0.0);
    setPitchPointBroken (id, index, false);
}

// Moves whole semitones from the curve into the note number without changing the sum. Note 60 with
// a curve starting at 2.3 becomes note 62 starting at 0.3. Returns false, with nothing changed,
// when there is nothing to move or the note would leave 0 to 127.
bool NoteSequence::rebasePitchToCurveStart (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr || n->pitchPoints.empty())
        return false;
    const double amount = roundHalfAway (evaluatePitchCurve (n->pitchPoints, 0.0));
    if (amount == 0.0 || ! std::isfinite (amount))
        return false;
    const double target = n->noteNumber + amount;
    if (target < 0.0 || target > 127.0)
        return false;
    n->noteNumber = (int) target;
    shiftPitchContent (*n, amount);
    publishNotes();
    return true;
}

// Reads the first point itself instead of evaluating the curve at 0, and limits the target where
// rebasePitchToCurveStart refuses.
void NoteSequence::rebasePitchToFirstPoint (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr || n->pitchPoints.empty())
        return;
    const double amount = roundHalfAway (n->pitchPoints.front().pitch);
    if (amount == 0.0 || ! std::isfinite (amount))
        return;
    const int target = (int) std::clamp (n->noteNumber + amount, 0.0, 127.0);
    if (target == n->noteNumber)
        return;
    // The curve gives up only what the note number took on. Note 126 with a first point at 3 stops
    // at 127, so the content drops by 1 and the point stays at 2, which keeps the sum at 129.
    const int diff = target - n->noteNumber;
    n->noteNumber = target;
    shiftPitchContent (*n, diff);
    publishNotes();
}

//==============================================================================
void NoteSequence::movePitchPoints (int id, const std::vector<PitchPointMove>& moves)
{
    editNote (id, [&] (NoteData& n) { pitchedits::movePitchPoints (n, moves); });
}

void NoteSequence::movePitchPointBetweenNeighbours (int id, int index, double time, double pitch)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteWithPitchPointLocked (id, index);
    if (n == nullptr)
        return;
    pitchedits::movePitchPointBetweenNeighbours (*n, index, time, pitch);
    publishNotes();
}

void NoteSequence::clearPitchPointOriginalFlag (int id, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteWithPitchPointLocked (id, index);
    // A flag already cleared returns early, so repeated calls publish nothing.
    if (n == nullptr || ! n->pitchPoints[(size_t) index].original)
        return;
    n->pitchPoints[(size_t) index].original = false;
    publishNotes();
}

void NoteSequence::setPitchPointHandle (int id, int index, bool inHandle, double x, double y)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteWithPitchPointLocked (id, index);
    if (n == nullptr)
        return;
    auto& p = n->pitchPoints[(size_t) index];
    (inHandle ? p.handleInX : p.handleOutX) = x;
    (inHandle ? p.handleInY : p.handleOutY) = y;
    publishNotes();
}

// Shifts the points alone; the note number and the pitch LFOs' own values stay as they are.
void NoteSequence::transposePitchCurve (int id, double semitones)
{
    editNote (id, [&] (NoteData& n) {
        for (auto& p : n.pitchPoints)
            p.pitch += semitones;
    });
}

} // namespace glimmerkey::model
