#include "pianoroll/curves/CurveGeometry.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/press/RollPress.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "processor/WindowFacingProcessor.h"

#include <cmath>

namespace glimmerkey::pianoroll::curveGeometry
{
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
    const double time = index >= 0 && index < (int) note.pitchPoints.size() ? note.pitchPoints[(size_t) index].time : 0.0;
    return { s.x + s.width * (float) time, s.centre + g.semitonesToPixelsAt (note.effectivePitch(), shownValue (note, index)) };
}

int bendRange (const RollContext& context) noexcept
{
    const auto* processor = context.services.processor;
    const int range = processor != nullptr ? processor->pitchBendRange() : 48;
    return range > 0 ? range : 48;
}

hits::CurveFocus focusOf (const RollContext& context) noexcept
{
    hits::CurveFocus focus;
    const auto& edit = context.state.curveEdit;
    const auto& selection = context.state.selection;
    focus.hoveredSegment = { selection.activeSegmentNote, selection.activeSegmentIndex };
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
    for (const auto& note : notes)
    {
        const auto hit = hits::curveHandleHitTest (g, notes, context.state.selection, focus, note.id, x, y);
        if (hit.index >= 0)
            return { note.id, hit };
    }
    return {};
}

hits::NotePart pointAt (const RollContext& context, float x, float y)
{
    if (context.state.tool.expressionLaneInEdit != 0)
        return {};
    return hits::pitchPointAt (context.surface.geometry(), context.model.notes(), context.state.selection, focusOf (context), x, y);
}

hits::NotePart segmentAt (const RollContext& context, float x, float y)
{
    const auto g = context.surface.geometry();
    const auto& notes = context.model.notes();
    auto part = hits::curveSegmentAt (g, notes, context.state.selection, focusOf (context), x, y);
    if (! part.isValid())
        part = hits::lfoSegmentAt (g, notes, x, y);
    return part;
}

std::optional<model::NoteData> noteWithPoint (model::NoteSequence* sequence, int noteId, int index, const RollPress& press)
{
    auto found = sequence != nullptr ? sequence->findNote (noteId) : std::nullopt;
    if (! found || index < 0 || index >= (int) found->pitchPoints.size() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return std::nullopt;
    return found;
}
} // namespace glimmerkey::pianoroll::curveGeometry
