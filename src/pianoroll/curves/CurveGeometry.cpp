/*
 * Answers where pitch points, handles and segments lie, and which of them is under the pointer.
 * The pointer tests pass the same focus, built by focusOf() from the selection and the running
 * curve edit, to the hit tests, so they agree on the hovered segment and dragged point. Nothing
 * here changes the notes; noteWithPoint() checks that the point a drag refers to still exists and
 * hands back a copy.
 */
#include "pianoroll/curves/CurveGeometry.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerkey::pianoroll::curveGeometry
{
// An original point's own pitch field is not used: its value is read from the whole curve at its
// time. An index out of range gives 0, which is the note's own pitch.
double shownValue (const model::NoteData& note, int index) noexcept
{
    if (index < 0 || index >= (int) note.pitchPoints.size())
        return 0.0;
    const auto& p = note.pitchPoints[(size_t) index];
    return p.original ? model::evaluatePitchCurve (note.pitchPoints, p.time) : p.pitch;
}

juce::Point<float> pointOnScreen (const RollGeometry& g, const model::NoteData& note, int index) noexcept
{
    const auto s = hits::noteScreen (g, note);
    // Time is a fraction of the note's length: a note at x 100 and 80 px wide puts a point at time
    // 0.25 at x 120. An index out of range falls back to the note's start.
    const double time = index >= 0 && index < (int) note.pitchPoints.size() ? note.pitchPoints[(size_t) index].time : 0.0;
    return { s.x + s.width * (float) time, s.centre + g.semitonesToPixelsAt (note.effectivePitch(), shownValue (note, index)) };
}

int bendRange (const RollContext& context) noexcept
{
    const auto* processor = processor::transportFacet (context.services.processor);
    const int range = processor != nullptr ? processor->pitchBendRange() : 48;
    // A range of zero or less would leave a curve value no room, so it gets the default as well.
    return range > 0 ? range : 48;
}

hits::CurveFocus focusOf (const RollContext& context) noexcept
{
    hits::CurveFocus focus;
    const auto& edit = context.state.curveEdit;
    const auto& selection = context.state.selection;
    focus.hoveredSegment = { selection.activeSegmentNote, selection.activeSegmentIndex };
    // Only the index is passed on; handleAt() takes the dragged point to belong to the primary
    // note.
    focus.draggedPointIndex = edit.pointDrag.active ? edit.pointDrag.index : -1;
    if (edit.lfoRange.open)
    {
        focus.lfoDialogNoteId = edit.lfoRange.noteId;
        focus.lfoDialogFirst = edit.lfoRange.first;
        focus.lfoDialogLast = edit.lfoRange.last;
    }
    return focus;
}

NoteHandle handleAt (const RollContext& context, float x, float y)
{
    const auto g = context.surface.geometry();
    const auto& notes = context.model.notes();
    const auto focus = focusOf (context);
    const auto& selection = context.state.selection;
    // Only a note with a selected point, the hovered segment or the dragged point offers handles:
    // those notes are tried, in list order, instead of every note.
    thread_local std::vector<int> places;
    // The vector is kept between calls so that pointer moves can reuse its memory, which means it
    // must be emptied first.
    places.clear();
    const auto offer = [&notes] (int noteId) {
        if (const int at = notes.indexOf (noteId); at >= 0)
            places.push_back (at);
    };
    int last = -1;
    // Skips repeats only when a note's points follow each other; the other duplicates go after the
    // sort.
    for (const auto& [noteId, index] : selection.points)
        if (noteId != last)
        {
            offer (noteId);
            last = noteId;
        }
    if (focus.hoveredSegment.noteId >= 0 && focus.hoveredSegment.index >= 0)
        offer (focus.hoveredSegment.noteId);
    if (focus.draggedPointIndex >= 0)
        offer (selection.primaryId);
    // Sorting puts the places back in list order, so the first hit is the first note in the roll,
    // and it brings equal places together as std::unique needs.
    std::sort (places.begin(), places.end());
    places.erase (std::unique (places.begin(), places.end()), places.end());
    for (const int at : places)
    {
        const auto& note = notes[(std::size_t) at];
        const auto hit = hits::curveHandleHitTest (g, notes, selection, focus, note.id, x, y);
        if (hit.index >= 0)
            return { note.id, hit };
    }
    return {};
}

hits::NotePart pointAt (const RollContext& context, float x, float y)
{
    if (context.state.tool.expressionLaneInEdit != 0)
        return {};
    return hits::pitchPointAt (context, focusOf (context), x, y);
}

hits::NotePart segmentAt (const RollContext& context, float x, float y)
{
    // A curve segment wins over the one under a pitch LFO, which is tried only when the first test
    // finds nothing.
    auto part = hits::curveSegmentAt (context, focusOf (context), x, y);
    if (! part.isValid())
        part = hits::lfoSegmentAt (context, x, y);
    return part;
}

std::optional<model::NoteData> noteWithPoint (model::NoteSequence* sequence, int noteId, int index, const RollPress& press)
{
    auto found = sequence != nullptr ? sequence->findNote (noteId) : std::nullopt;
    // A drag that holds index 3 gets nothing once the note is down to three points, so callers can
    // stop before they use a stale index.
    if (! found || index < 0 || index >= (int) found->pitchPoints.size() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return std::nullopt;
    return found;
}
} // namespace glimmerkey::pianoroll::curveGeometry
