/*
 * Edits the curves of a note: pitch LFOs, expression LFOs, and the pressure, slide and pan curves,
 * which share one set of functions picked by kind 0, 1 or 2. Short edits go through editNote.
 * Those that check an index or take several steps lock sequenceMutex, find the note, change it and
 * publish once at the end. Expression LFOs refer to curve points by index, so their anchors must
 * be kept in step with the points: removing a point does this itself, while
 * shiftExpressionLfoAnchors is a separate step.
 */
#include "model/NoteSequence.h"
#include "model/NotePitchEdits.h"

#include "model/UnitInterval.h"
#include <algorithm>

namespace glimmerkey::model
{
namespace
{
    template <typename Lfo>
    bool rangesOverlap (const Lfo& a, const Lfo& b) noexcept
    {
        // Ranges that only touch do not overlap: for 0 to 0.25 and 0.25 to 0.5 the second test is
        // 0.25 < 0.25, which fails.
        return a.startTime < b.endTime && b.startTime < a.endTime;
    }

    template <typename Point>
    void sortByTime (std::vector<Point>& points)
    {
        // The stable sort keeps points of equal time in their order, so a jump made of two points
        // at one time is not turned round.
        std::stable_sort (points.begin(), points.end(), [] (const Point& a, const Point& b) { return a.time < b.time; });
    }


    // Returns a reference for the caller to set. Any kind other than 0 and 1 lands on the pan
    // flag.
    bool& editedFlag (NoteData& n, int kind) noexcept
    {
        return kind == 0 ? n.pressureEdited : (kind == 1 ? n.slideEdited : n.panEdited);
    }

    /** Expression LFOs of type 2 and above belong to the pan curve. */
    bool lfoBelongsToCurve (const ExpressionLfo& lfo, int kind) noexcept
    {
        return kind == 2 ? lfo.type >= 2 : lfo.type == kind;
    }
} // namespace

//==============================================================================
template <typename Edit>
void NoteSequence::editPitchLfo (int id, int index, Edit&& edit)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr || index < 0 || index >= (int) n->pitchLfos.size())
        return;
    // The edit runs under the lock and must not call a method that locks again.
    edit (n->pitchLfos[(size_t) index]);
    publishNotes();
}

void NoteSequence::addPitchLfo (int id, const PitchLfo& lfo)
{
    editNote (id, [&] (NoteData& n) { pitchedits::addPitchLfo (n, lfo); });
}

void NoteSequence::addExpressionLfo (int id, const ExpressionLfo& lfo)
{
    editNote (id, [&] (NoteData& n) {
        auto& list = n.expressionLfos;
        // An overlapped LFO of the same type is dropped whole, not trimmed. A new one over 0.2 to
        // 0.5 removes one over 0.4 to 0.8, but keeps one that starts at 0.5 and those of other
        // types.
        list.erase (std::remove_if (list.begin(), list.end(),
                                    [&lfo] (const ExpressionLfo& other) { return other.type == lfo.type && rangesOverlap (other, lfo); }),
                    list.end());
        list.push_back (lfo);
    });
}

void NoteSequence::removePitchLfo (int id, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr || index < 0 || index >= (int) n->pitchLfos.size())
        return;
    n->pitchLfos.erase (n->pitchLfos.begin() + index);
    publishNotes();
}

void NoteSequence::removeExpressionLfo (int id, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr || index < 0 || index >= (int) n->expressionLfos.size())
        return;
    n->expressionLfos.erase (n->expressionLfos.begin() + index);
    publishNotes();
}

// Turns an LFO into plain pitch points. The new curve is the old points before its range, then its
// generated points, then the old points after it; old points inside the range are lost.
void NoteSequence::bakePitchLfo (int id, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr || index < 0 || index >= (int) n->pitchLfos.size())
        return;

    // Copied, because the erase below destroys the list's own element while its points are still
    // needed.
    const auto lfo = n->pitchLfos[(size_t) index];
    n->pitchLfos.erase (n->pitchLfos.begin() + index);
    // Without generated points the LFO is just removed and the pitch curve keeps its points.
    if (! lfo.generatedPoints.empty())
    {
        std::vector<PitchPoint> baked;
        for (const auto& p : n->pitchPoints)
            if (p.time < lfo.startTime - 1e-4)
                baked.push_back (p);
        baked.insert (baked.end(), lfo.generatedPoints.begin(), lfo.generatedPoints.end());
        for (const auto& p : n->pitchPoints)
            if (p.time > lfo.endTime + 1e-4)
                baked.push_back (p);
        sortByTime (baked);
        n->pitchPoints = std::move (baked);
        // The point list was rebuilt, so indices into it from before no longer hold for the LFOs
        // that remain.
        n->reanchorLfos();
        n->followLfoAnchors();
    }
    publishNotes();
}

// Like the setters after it, this stores what it is given without sorting or clamping. Changing
// cycles, depth or an envelope leaves generatedPoints alone, and those are the points bakePitchLfo
// inserts, so they have to be set here too.
void NoteSequence::setPitchLfoPoints (int id, int index, const std::vector<PitchPoint>& points)
{
    editPitchLfo (id, index, [&] (PitchLfo& lfo) { lfo.generatedPoints = points; });
}

void NoteSequence::setPitchLfoCycles (int id, int index, double cycles)
{
    editPitchLfo (id, index, [&] (PitchLfo& lfo) { lfo.cycles = cycles; });
}

void NoteSequence::setPitchLfoDepth (int id, int index, double depth)
{
    editPitchLfo (id, index, [&] (PitchLfo& lfo) { lfo.depth = depth; });
}

void NoteSequence::setPitchLfoShapePoints (int id, int index, const std::vector<PitchPoint>& points)
{
    editPitchLfo (id, index, [&] (PitchLfo& lfo) { lfo.shapePoints = points; });
}

void NoteSequence::setPitchLfoDepthEnvelope (int id, int index, const std::vector<PitchPoint>& points)
{
    editPitchLfo (id, index, [&] (PitchLfo& lfo) { lfo.depthPoints = points; });
}

void NoteSequence::setPitchLfoSpeedEnvelope (int id, int index, const std::vector<PitchPoint>& points)
{
    editPitchLfo (id, index, [&] (PitchLfo& lfo) { lfo.speedPoints = points; });
}

// Makes room in the anchors for a point inserted at index. With index 2, anchors 1 and 3 become 1
// and 4.
void NoteSequence::shiftExpressionLfoAnchors (int id, int type, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = findNoteLocked (id);
    if (n == nullptr)
        return;
    bool changed = false;
    for (auto& lfo : n->expressionLfos)
    {
        // Matches the exact type, so LFOs of types 2 and 3 need a call each.
        if (lfo.type != type)
            continue;
        if (lfo.startAnchor >= index)
        {
            ++lfo.startAnchor;
            changed = true;
        }
        if (lfo.endAnchor >= index)
        {
            ++lfo.endAnchor;
            changed = true;
        }
    }
    if (changed)
        publishNotes();
}

//==============================================================================
void NoteSequence::setExpressionPoints (int id, int kind, const std::vector<AutomationPoint>& points)
{
    editNote (id, [&] (NoteData& n) {
        auto& curve = n.expressionCurve (kind);
        curve = points;
        sortByTime (curve);
        // Set even when the new list is empty: clearing a curve counts as an edit.
        editedFlag (n, kind) = true;
    });
}

void NoteSequence::addExpressionPoint (int id, int kind, double time, double value)
{
    editNote (id, [&] (NoteData& n) {
        AutomationPoint p;
        p.time = time;
        p.value = clamp01 (value);
        auto& curve = n.expressionCurve (kind);
        // Added at the end, so after the stable sort it follows points that already have the same
        // time.
        curve.push_back (p);
        sortByTime (curve);
        editedFlag (n, kind) = true;
    });
}

void NoteSequence::moveExpressionPoint (int id, int kind, int index, double time, double value)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // The index test goes into the lookup, and the code below uses index without testing it again.
    auto* n = store.editFirstWithId (id, [kind, index] (const NoteData& candidate) {
        return index >= 0 && index < (int) candidate.expressionCurve (kind).size();
    });
    if (n == nullptr)
        return;
    auto& curve = n->expressionCurve (kind);
    // The point stays at least 0.001 from its neighbours, so the order holds without a sort and
    // LFO anchors keep their points. Between neighbours at 0.2 and 0.5, a time of 0.7 becomes
    // 0.499. The first and last points may reach 0 and 1.
    const double lower = index > 0 ? curve[(size_t) index - 1].time + 0.001 : 0.0;
    const double upper = index + 1 < (int) curve.size() ? curve[(size_t) index + 1].time - 0.001 : 1.0;
    auto& p = curve[(size_t) index];
    // With neighbours less than 0.002 apart, lower exceeds upper. These comparisons still give one
    // of the two bounds, where std::clamp would be undefined.
    p.time = time < lower ? lower : (time > upper ? upper : time);
    p.value = clamp01 (value);
    editedFlag (*n, kind) = true;
    publishNotes();
}

void NoteSequence::removeExpressionPoint (int id, int kind, int index)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* n = store.editFirstWithId (id, [kind, index] (const NoteData& candidate) {
        return index >= 0 && index < (int) candidate.expressionCurve (kind).size();
    });
    if (n == nullptr)
        return;
    auto& curve = n->expressionCurve (kind);
    curve.erase (curve.begin() + index);
    editedFlag (*n, kind) = true;

    // Runs backwards so that an erase moves only LFOs already handled.
    for (int i = (int) n->expressionLfos.size() - 1; i >= 0; --i)
    {
        auto& lfo = n->expressionLfos[(size_t) i];
        if (! lfoBelongsToCurve (lfo, kind))
            continue;
        // An LFO that started or ended on the removed point has lost that end, so it goes as well.
        if (lfo.startAnchor == index || lfo.endAnchor == index)
        {
            n->expressionLfos.erase (n->expressionLfos.begin() + i);
            continue;
        }
        // Later points moved down by one. After point 2 is removed, anchors 1 and 4 become 1 and
        // 3.
        if (lfo.startAnchor > index)
            --lfo.startAnchor;
        if (lfo.endAnchor > index)
            --lfo.endAnchor;
    }
    publishNotes();
}

// The kind numbers here must agree with editedFlag and lfoBelongsToCurve.
void NoteSequence::setPressurePoints (int id, const std::vector<AutomationPoint>& points) { setExpressionPoints (id, 0, points); }
void NoteSequence::setSlidePoints (int id, const std::vector<AutomationPoint>& points) { setExpressionPoints (id, 1, points); }
void NoteSequence::setPanPoints (int id, const std::vector<AutomationPoint>& points) { setExpressionPoints (id, 2, points); }
void NoteSequence::addPressurePoint (int id, double time, double value) { addExpressionPoint (id, 0, time, value); }
void NoteSequence::addSlidePoint (int id, double time, double value) { addExpressionPoint (id, 1, time, value); }
void NoteSequence::addPanPoint (int id, double time, double value) { addExpressionPoint (id, 2, time, value); }
void NoteSequence::movePressurePoint (int id, int index, double time, double value) { moveExpressionPoint (id, 0, index, time, value); }
void NoteSequence::moveSlidePoint (int id, int index, double time, double value) { moveExpressionPoint (id, 1, index, time, value); }
void NoteSequence::movePanPoint (int id, int index, double time, double value) { moveExpressionPoint (id, 2, index, time, value); }
void NoteSequence::removePressurePoint (int id, int index) { removeExpressionPoint (id, 0, index); }
void NoteSequence::removeSlidePoint (int id, int index) { removeExpressionPoint (id, 1, index); }
void NoteSequence::removePanPoint (int id, int index) { removeExpressionPoint (id, 2, index); }

//==============================================================================
void NoteSequence::setReleaseVelocity (int id, int velocity)
{
    editNote (id, [&] (NoteData& n) { n.releaseVelocity = std::clamp (velocity, 0, 127); });
}

void NoteSequence::setSoloFromSet (const std::set<int>& ids)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // Replaces the whole solo state: notes not in the set lose their solo, so an empty set clears
    // it everywhere.
    store.editEach ([&ids] (NoteData& n) {
        const bool solo = ids.count (n.id) != 0;
        if (n.solo == solo)
            return false;
        n.solo = solo;
        return true;
    });
    publishNotes();
}

} // namespace glimmerkey::model
