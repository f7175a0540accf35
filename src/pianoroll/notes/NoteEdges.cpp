/*
 * Finds the notes whose start or end edge lies under the pointer. The entry taking the roll
 * context refreshes the time index, gathers the notes near the pointer into a reused buffer and
 * hands them to the geometric version. That one tests start and end edges separately and, where
 * two notes meet, keeps the edge on the pointer's side. An id of -1 means no edge was hit.
 */
#include "pianoroll/notes/NoteEdges.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/NoteTimeIndex.h"

#include <cmath>

namespace glimmerkey::pianoroll::noteEdges
{
namespace
{
constexpr float abuttingPixels = 3.0f;
// Limits the zone's half width and also sets how far the index query reaches, so a wider zone
// widens the search with it.
constexpr float widestZone = 6.0f;

// A note without pitch points is hit over its full row. One with points is hit within half a row
// of the curve's height at the start, which may lie well away from the note's own row.
bool inStartZone (const RollGeometry& g, const model::NoteData& note, float x, float y)
{
    const auto s = hits::noteScreen (g, note);
    if (std::abs (x - s.x) > zoneHalfWidth (s.width))
        return false;
    if (note.pitchPoints.empty())
        return y >= s.top && y <= s.top + s.row;
    const float curveY = s.centre + g.semitonesToPixelsAt (note.effectivePitch(), note.pitchAt (note.startBeat));
    return std::abs (y - curveY) <= s.row * 0.5f;
}

/** The notes the time index found near the pointer, kept between presses (no allocation per press). */
struct NearPointer
{
    Candidates notes;
};
} // namespace

// The half width is 15% of the note's width, held between 3 and 6 px: a 10 px note gets 3, a 30 px
// note 4.5 and a 100 px note 6.
float zoneHalfWidth (float noteWidth) noexcept
{
    return juce::jlimit (3.0f, widestZone, 0.15f * noteWidth);
}

// Points generated by an LFO count too, even when the note has no pitch points of its own.
bool hasDrawnCurve (const model::NoteData& note) noexcept
{
    if (! note.pitchPoints.empty())
        return true;
    for (const auto& lfo : note.pitchLfos)
        if (! lfo.generatedPoints.empty())
            return true;
    return false;
}

int endEdgeAt (const RollGeometry& g, const Candidates& notes, float x, float y)
{
    for (const auto* note : notes)
    {
        // Ghosted notes and notes with a drawn curve offer no end edge here; among the rest the
        // first match in list order wins.
        if (note->ghosted || hasDrawnCurve (*note))
            continue;
        const auto s = hits::noteScreen (g, *note);
        const float end = s.x + s.width;
        const float zone = zoneHalfWidth (s.width);
        if (x >= end - zone && x <= end + zone && y >= s.top && y <= s.top + s.row)
            return note->id;
    }
    return -1;
}

int startEdgeAt (const RollGeometry& g, const Candidates& notes, const RollSelection& selection, float x, float y)
{
    // Selected notes are tried first, so a selected note wins over an unselected one that comes
    // earlier in the list.
    for (const bool selectedPass : { true, false })
        for (const auto* note : notes)
            if (! note->ghosted && selection.isSelected (note->id) == selectedPass && inStartZone (g, *note, x, y))
                return note->id;
    return -1;
}

EdgePick pickEdges (const RollGeometry& g, const Candidates& notes, const RollSelection& selection, float x, float y)
{
    EdgePick pick { startEdgeAt (g, notes, selection, x, y), endEdgeAt (g, notes, x, y) };
    // Both ids can name the same note when it is so narrow that its zones overlap; it then keeps
    // both edges.
    if (pick.startId < 0 || pick.endId < 0 || pick.startId == pick.endId)
        return pick;
    const model::NoteData* ending = nullptr;
    const model::NoteData* starting = nullptr;
    for (const auto* note : notes)
    {
        if (note->id == pick.endId && ending == nullptr)
            ending = note;
        if (note->id == pick.startId && starting == nullptr)
            starting = note;
    }
    if (ending == nullptr || starting == nullptr)
        return pick;
    const auto e = hits::noteScreen (g, *ending);
    const float endX = e.x + e.width;
    const float startX = hits::noteScreen (g, *starting).x;
    if (std::abs (endX - startX) >= abuttingPixels)
        return pick;
    pick.shared = true;
    // With an end at 100 and a start at 102 the middle is 101: a pointer at 99 keeps the end, one
    // at 103 the start, and exactly 101 also the start. The pick is marked shared in either case.
    if ((endX + startX) * 0.5f > x)
        pick.startId = -1;
    else
        pick.endId = -1;
    return pick;
}

EdgePick pickEdges (const RollContext& context, float x, float y)
{
    const auto g = context.surface.geometry();
    if (! g.hasGrid() || ! std::isfinite (x) || ! std::isfinite (y))
        return {};
    auto& index = context.registries.folderStates.get<NoteTimeIndex>();
    auto& near = context.registries.folderStates.get<NearPointer>();
    const auto& notes = context.model.notes();
    // The index has to match the current notes before it is queried, and the buffer still holds
    // the previous press's pointers until it is cleared.
    index.refresh (notes, context.model.copiedVersion());
    near.notes.clear();
    // The extra pixel on each side is a margin around the widest zone: a pointer at x 200 searches
    // from 193 to 207.
    index.query (notes, g.xToBeat (x - widestZone - 1.0f), g.xToBeat (x + widestZone + 1.0f), near.notes);
    return pickEdges (g, near.notes, context.state.selection, x, y);
}

// The result points into the given notes, so it must not be used after they change or go away.
Candidates allOf (const RollNotes& notes)
{
    Candidates all;
    all.reserve (notes.size());
    for (const auto& note : notes)
        all.push_back (&note);
    return all;
}
} // namespace glimmerkey::pianoroll::noteEdges
