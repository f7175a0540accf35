/*
 * Finds what lies under the pointer in the roll: note bodies, start and end grips, group badges,
 * pitch points, curve handles and segments, and the bands, segments and boxes of LFOs. Screen
 * positions start from noteScreen, and curve heights go through curveYOf. Several tests have a
 * template core that walks note pointers; a RollGeometry overload feeds it the whole list, a
 * RollContext overload only the notes NoteTimeIndex finds near the pointer. Each such query must
 * be at least as wide as its core's pixel reach, so the two have to change together. The last
 * functions compare notes by pitch and beat instead of pixels.
 */
#include "pianoroll/core/NoteHitTests.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/NoteTimeIndex.h"

#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll::hits
{
namespace
{
using model::NoteData;

// Both ends count as inside, so the shared edge of two adjoining notes hits both and the caller's
// ranking has to choose.
bool insideSpan (float v, float lo, float hi) noexcept { return v >= lo && v <= hi; }

float pixelDistance (float ax, float ay, float bx, float by) noexcept { return std::hypot (ax - bx, ay - by); }

/** Where a value of the note's curve (semitones from its base) lies on screen. */
float curveYOf (const RollGeometry& g, const NoteScreen& s, double base, double value) noexcept
{
    return s.centre + g.semitonesToPixelsAt (base, value);
}

/** The value a point shows: an automatic end point shows the curve there. */
double shownPointValue (const NoteData& note, size_t i) noexcept
{
    const auto& p = note.pitchPoints[i];
    return p.original ? model::evaluatePitchCurve (note.pitchPoints, p.time) : p.pitch;
}

// Either source is enough: pitch points, or an LFO that has generated points. An LFO without them
// draws nothing to hold on to, and noteEndGripBounds then gives the note no end grip.
bool hasShownCurve (const NoteData& note) noexcept
{
    if (! note.pitchPoints.empty())
        return true;
    for (const auto& lfo : note.pitchLfos)
        if (! lfo.generatedPoints.empty())
            return true;
    return false;
}

/** The point range an open LFO dialog edits on this note, when valid (first < last < count). */
bool lfoDialogPointRange (const CurveFocus& focus, const NoteData& note, double& from, double& to) noexcept
{
    // The indices are checked against this note's points before use, since the last one must be
    // below the count: with 4 points, 1 to 3 is valid and 1 to 4 is not. On false, `from` and `to`
    // are left untouched, so callers must look at the result first.
    const int n = (int) note.pitchPoints.size();
    if (focus.lfoDialogNoteId != note.id || focus.lfoDialogFirst < 0 || focus.lfoDialogFirst >= focus.lfoDialogLast
        || focus.lfoDialogLast >= n)
        return false;
    from = note.pitchPoints[(size_t) focus.lfoDialogFirst].time;
    to = note.pitchPoints[(size_t) focus.lfoDialogLast].time;
    return true;
}

/** True when `candidate` beatsUnderPointer `best` under the pointer (neither is the primary note). */
bool beatsUnderPointer (const NoteData& candidate, const NoteData& best, const RollSelection& selection)
{
    // Selection outranks position. After that the later start wins, which keeps a short note
    // reachable on top of a long one: with notes over beats 1 to 5 and 2 to 3, a click at beat 2.5
    // takes the second.
    const bool candidateSelected = selection.notes.contains (candidate.id);
    const bool bestSelected = selection.notes.contains (best.id);
    if (candidateSelected != bestSelected)
        return candidateSelected;
    if (candidate.startBeat != best.startBeat)
        return candidate.startBeat > best.startBeat;
    // For equal starts the higher key wins, then the shorter note.
    if (candidate.noteNumber != best.noteNumber)
        return candidate.noteNumber > best.noteNumber;
    if (candidate.lengthBeats != best.lengthBeats)
        return candidate.lengthBeats < best.lengthBeats;
    return true; // the later in list order
}

// Keeps the best note so far in one walk over the candidates. The primary note ends the walk at
// once, whatever was found before it. Full ties go to the note met later, so candidates have to
// come in list order for the indexed and the plain lookup to agree. Returns -1 when nothing is
// hit.
template <typename Notes>
int pickNoteUnder (const RollGeometry& g, const Notes& candidates, const RollSelection& selection, float x, float y,
              bool segmentTestOff, bool includeGhosted)
{
    const NoteData* best = nullptr;
    for (const NoteData* note : candidates)
    {
        if ((note->ghosted && ! includeGhosted) || ! noteContainsPoint (g, *note, x, y, segmentTestOff))
            continue;
        if (note->id == selection.primaryId)
            return note->id;
        if (best == nullptr || beatsUnderPointer (*note, *best, selection))
            best = note;
    }
    return best != nullptr ? best->id : -1;
}

/** The notes in list order, as pointers (what pickNoteUnder walks). */
struct NotesInListOrder
{
    // A reference, not a copy: the adapter is made for one walk and must not outlive the notes. It
    // exists so that the template cores can treat the full list and an index result alike, as a
    // range of note pointers.
    const RollNotes& notes;
    struct It
    {
        RollNotes::Iterator at;
        const NoteData* operator*() const noexcept { return &*at; }
        It& operator++() noexcept { ++at; return *this; }
        bool operator!= (const It& o) const noexcept { return at != o.at; }
    };
    It begin() const noexcept { return { notes.begin() }; }
    It end() const noexcept { return { notes.end() }; }
};
} // namespace

bool notesAround (const RollContext& context, float fromX, float toX, std::vector<const NoteData*>& out)
{
    // A pixel of slack on each side: the pixel tests of the caller decide.
    const auto& g = context.surface.geometry();
    const float ppb = g.pixelsPerBeat();
    // Written as a negation so that a NaN scale is refused along with zero and negative ones. This
    // return comes before `out` is touched, so on false a caller must not read it and has to walk
    // the full list instead.
    if (! (ppb > 0.0f) || ! std::isfinite (fromX) || ! std::isfinite (toX))
        return false;
    auto& index = context.registries.folderStates.get<NoteTimeIndex>();
    const auto& notes = context.model.notes();
    // The refresh comes before the query so that the index answers for the notes as they are at
    // this copied version.
    index.refresh (notes, context.model.copiedVersion());
    index.query (notes, g.xToBeat (fromX - 1.0f), g.xToBeat (toX + 1.0f), out);
    return true;
}

namespace
{
/** `among (notes)` over the notes whose span overlaps [fromX, toX], or over every note when the
    index cannot answer: each hit test below gives the same answer either way. */
template <typename Among>
auto amongNotesAround (const RollContext& context, float fromX, float toX, Among&& among)
{
    // Kept per thread so that its storage can be reused from one pointer move to the next. Each
    // hit test passes its own lambda type and so gets its own buffer. `among` is called with two
    // different container types and must return the same type for both, or the return type cannot
    // be deduced.
    thread_local std::vector<const NoteData*> near;
    if (! notesAround (context, fromX, toX, near))
        return among (NotesInListOrder { context.model.notes() });
    return among (near);
}
} // namespace

// The common frame for the tests: start, width, row top and row centre in pixels. At 50 pixels per
// beat a note of 1.5 beats is 75 wide, and in a 16 pixel row the centre lies 8 below the top.
// Curve values are measured from that centre, not from the top.
NoteScreen noteScreen (const RollGeometry& g, const NoteData& note) noexcept
{
    NoteScreen s;
    s.x = g.beatToX (note.startBeat);
    s.width = g.pixelsPerBeat() * (float) note.lengthBeats;
    s.top = g.pitchToY (note.effectivePitch());
    s.row = g.rowHeight();
    s.centre = s.top + s.row * 0.5f;
    return s;
}

// Tests in order of cost: the horizontal span, then the plain row or the curve's height at x, and
// last the straight lines between points. `segmentTestOff` drops only that last step; a pointer
// close to the curve itself still hits.
bool noteContainsPoint (const RollGeometry& g, const NoteData& note, float x, float y, bool segmentTestOff)
{
    const auto s = noteScreen (g, note);
    if (! insideSpan (x, s.x, s.x + s.width))
        return false;
    // A note without pitch points fills its row; one with points is hit along its curve instead,
    // even where that leaves the row.
    if (note.pitchPoints.empty())
        return insideSpan (y, s.top, s.top + s.row);

    const double base = note.effectivePitch();
    // The share of the note's width left of the pointer, from 0 to 1. A note of zero width uses
    // its start, which avoids dividing by zero.
    const float u = s.width > 0.0f ? juce::jlimit (0.0f, 1.0f, (x - s.x) / s.width) : 0.0f;
    const float c = curveYOf (g, s, base, note.pitchAt (note.startBeat + note.lengthBeats * u));
    // Half a row, but at least 8 pixels, so that curves stay easy to hit when rows are zoomed
    // small: 16 pixel rows give 8, 30 pixel rows give 15.
    const float tolerance = juce::jmax (8.0f, s.row * 0.5f);
    if (std::abs (y - c) <= tolerance)
        return true;
    if (segmentTestOff)
        return false;

    // Steep bends: the straight line between two points may lie far from the curve's value at x.
    const auto& points = note.pitchPoints;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const float ax = s.x + (float) points[i].time * s.width, ay = curveYOf (g, s, base, points[i].pitch);
        const float bx = s.x + (float) points[i + 1].time * s.width, by = curveYOf (g, s, base, points[i + 1].pitch);
        const float dx = bx - ax, dy = by - ay;
        const float lengthSquared = dx * dx + dy * dy;
        // Two points at nearly the same place have no usable direction, and the division below
        // would blow up.
        if (lengthSquared < 0.001f)
            continue;
        // Projects the pointer onto the line and clamps to its ends. For a line from (0, 0) to
        // (10, 100) and a pointer at (10, 50), t is 5100 / 10100, about 0.505. The nearest point
        // is then (5.05, 50.5), about 5 pixels away: a hit with a tolerance of 8, though the
        // line's height at x = 10 is 50 pixels off.
        const float t = juce::jlimit (0.0f, 1.0f, ((x - ax) * dx + (y - ay) * dy) / lengthSquared);
        if (pixelDistance (x, y, ax + t * dx, ay + t * dy) < tolerance)
            return true;
    }
    return false;
}

int noteIdAt (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection, float x, float y,
              bool segmentTestOff, bool includeGhosted)
{
    return pickNoteUnder (g, NotesInListOrder { notes }, selection, x, y, segmentTestOff, includeGhosted);
}

int noteIdAt (const RollGeometry& g, const RollNotes& notes, std::uint64_t version, NoteTimeIndex& index,
              const RollSelection& selection, float x, float y, bool segmentTestOff, bool includeGhosted)
{
    const float ppb = g.pixelsPerBeat();
    // Without a usable scale or position the index cannot be asked for a beat range, so the full
    // walk answers instead.
    if (! (ppb > 0.0f) || ! std::isfinite (x))
        return noteIdAt (g, notes, selection, x, y, segmentTestOff, includeGhosted);
    index.refresh (notes, version);
    // A pixel of slack on each side: the pixel test below decides.
    const double beat = g.xToBeat (x), slack = 1.0 / ppb;
    thread_local std::vector<const NoteData*> spanning;
    index.query (notes, beat - slack, beat + slack, spanning);
    return pickNoteUnder (g, spanning, selection, x, y, segmentTestOff, includeGhosted);
}

int noteIdAt (const RollContext& context, float x, float y, bool segmentTestOff, bool includeGhosted)
{
    auto& index = context.registries.folderStates.get<NoteTimeIndex>();
    return noteIdAt (context.surface.geometry(), context.model.notes(), context.model.copiedVersion(), index,
                     context.state.selection, x, y, segmentTestOff, includeGhosted);
}

namespace
{
// Finds the note whose left edge can be dragged at this position. A plain note answers over its
// whole row height; a note with pitch points only within half a row of where its curve begins, so
// the grip follows the drawn line.
template <typename Notes>
int startGripAmong (const RollGeometry& g, const Notes& notes, const RollSelection& selection, float x, float y)
{
    const auto hits = [&g, x, y] (const NoteData& note) {
        const auto s = noteScreen (g, note);
        // The reach is 15 percent of the width, held between 3 and 6 pixels on either side of the
        // start: 20 pixels wide gives 3, 30 gives 4.5, and 40 or more gives 6. Short notes thereby
        // keep some body that is not grip. A larger upper limit also needs a wider query in the
        // RollContext overload.
        if (std::abs (x - s.x) > juce::jlimit (3.0f, 6.0f, 0.15f * s.width))
            return false;
        if (note.pitchPoints.empty())
            return insideSpan (y, s.top, s.top + s.row);
        const double v = note.pitchAt (note.startBeat);
        return std::abs (y - curveYOf (g, s, note.effectivePitch(), v)) <= s.row * 0.5f;
    };
    // The first pass takes selected notes only, the second the others, so where starts coincide
    // the selected note is the one dragged. Within a pass the first in list order wins.
    for (int pass = 0; pass < 2; ++pass)
        for (const NoteData* note : notes)
            if (selection.isSelected (note->id) == (pass == 0) && hits (*note))
                return note->id;
    return -1;
}
} // namespace

int noteStartGripAt (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection, float x, float y)
{
    return startGripAmong (g, NotesInListOrder { notes }, selection, x, y);
}

int noteStartGripAt (const RollContext& context, float x, float y)
{
    // A start grip reaches at most 6 pixels from its note's start.
    return amongNotesAround (context, x - 6.0f, x + 6.0f, [&] (const auto& notes) {
        return startGripAmong (context.surface.geometry(), notes, context.state.selection, x, y);
    });
}

// Places the square handle after a note's end, at the height where its curve stops. Only a
// selected note with a shown curve has one; otherwise the default EndGrip is returned, and callers
// check `exists` before using the rectangles.
EndGrip noteEndGripBounds (const RollGeometry& g, const NoteData& note, const RollSelection& selection)
{
    EndGrip grip;
    if (! selection.isSelected (note.id) || ! hasShownCurve (note))
        return grip;
    const auto s = noteScreen (g, note);
    // The square grows with the row up to 24 pixels. A 16 pixel row gives a side of 18.
    const float side = juce::jmin (s.row + 2.0f, 24.0f);
    const float centreY = curveYOf (g, s, note.effectivePitch(), note.pitchAt (note.endBeat()));
    grip.exists = true;
    grip.square = { s.x + s.width + 12.0f, centreY - side * 0.5f, side, side };
    // Pads the hit area to at least 28 pixels in height. A side of 18 gets a margin of 5 and so
    // exactly 28; a side of 24 gets the minimum of 4 and so 32.
    const float margin = juce::jmax (4.0f, (28.0f - side) * 0.5f);
    auto area = grip.square.expanded (margin);
    // The hit area reaches at most a pixel left of the square, so the note's own end stays free.
    const float left = juce::jmax (area.getX(), grip.square.getX() - 1.0f);
    grip.hitArea = area.withLeft (juce::jmin (left, area.getRight()));
    return grip;
}

namespace
{
template <typename Notes>
int endGripAmong (const RollGeometry& g, const Notes& notes, const RollSelection& selection, float x, float y)
{
    // Grips exist on selected notes only, so with nothing selected the walk is skipped.
    if (selection.primaryId < 0 && selection.notes.empty())
        return -1;
    for (const NoteData* note : notes)
        if (const auto grip = noteEndGripBounds (g, *note, selection); grip.exists && grip.hitArea.contains (x, y))
            return note->id;
    return -1;
}
} // namespace

int noteEndGripAt (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection, float x, float y)
{
    return endGripAmong (g, NotesInListOrder { notes }, selection, x, y);
}

int noteEndGripAt (const RollContext& context, float x, float y)
{
    const auto& selection = context.state.selection;
    // Checked here as well, so that an empty selection does not even cost an index refresh.
    if (selection.primaryId < 0 && selection.notes.empty())
        return -1;
    // The grip's hit area lies from 11 to at most 50 pixels right of the note's end.
    return amongNotesAround (context, x - 52.0f, x, [&] (const auto& notes) {
        return endGripAmong (context.surface.geometry(), notes, selection, x, y);
    });
}

namespace
{
template <typename Notes>
int groupBadgeAmong (const RollGeometry& g, const Notes& notes, float x, float y)
{
    // Below 8 pixels per beat no badge answers at all, wherever the pointer is.
    if (g.pixelsPerBeat() < 8.0f)
        return -1;
    for (const NoteData* note : notes)
    {
        if (note->ghosted || note->groupId <= 0)
            continue;
        const auto s = noteScreen (g, *note);
        // The badge is centred on the first pitch point when there is one, otherwise on the row,
        // and its 20 pixel square ends 4 pixels before the note.
        const float y1 = note->pitchPoints.empty() ? s.centre : curveYOf (g, s, note->effectivePitch(), note->pitchPoints[0].pitch);
        if (juce::Rectangle<float> (s.x - 24.0f, y1 - 10.0f, 20.0f, 20.0f).contains (x, y))
            return note->id;
    }
    return -1;
}
} // namespace

int groupBadgeAt (const RollGeometry& g, const RollNotes& notes, float x, float y)
{
    return groupBadgeAmong (g, NotesInListOrder { notes }, x, y);
}

int groupBadgeAt (const RollContext& context, float x, float y)
{
    // The badge sits 4 to 24 pixels left of its note's start.
    return amongNotesAround (context, x, x + 24.0f,
                             [&] (const auto& notes) { return groupBadgeAmong (context.surface.geometry(), notes, x, y); });
}

namespace
{
// Finds a pitch point under the pointer, as the note's id and the point's index. Points are tested
// in index order and the first one within its radius is returned, not the nearest, so the radii
// are shrunk between close neighbours to keep each of them reachable.
template <typename Notes>
NotePart pitchPointAmong (const RollGeometry& g, const Notes& notes, const RollSelection& selection, const CurveFocus& focus,
                          float x, float y)
{
    // Scratch space for one note at a time. Both are resized and every entry is written before any
    // is read, so nothing carries over from the note before.
    thread_local std::vector<juce::Point<float>> at;
    thread_local std::vector<char> visible;
    const float minimumRadius = 5.0f * g.uiScale();

    const auto pointOf = [&] (const NoteData& note) -> int {
        const auto n = note.pitchPoints.size();
        if (n == 0)
            return -1;
        // The end grip goes first: under its hit area this note gives up all its points, and the
        // search moves on to the next note.
        if (const auto grip = noteEndGripBounds (g, note, selection); grip.exists && grip.hitArea.contains (x, y))
            return -1;
        const auto s = noteScreen (g, note);
        const double base = note.effectivePitch();
        double from = 0.0, to = 0.0;
        const bool hideRange = lfoDialogPointRange (focus, note, from, to);
        at.resize (n);
        visible.resize (n);
        for (size_t i = 0; i < n; ++i)
        {
            const double t = note.pitchPoints[i].time;
            at[i] = { s.x + (float) t * s.width, curveYOf (g, s, base, shownPointValue (note, i)) };
            // While an LFO dialog edits a range, the points strictly inside it cannot be hit; the
            // two at its ends can. With a range from 0.25 to 0.75, a point at 0.5 is hidden and
            // one at 0.25 is not. The small margin absorbs rounding at the ends.
            visible[i] = ! (hideRange && t > from + 0.0001 && t < to - 0.0001);
        }
        for (size_t i = 0; i < n; ++i)
        {
            if (! visible[i])
                continue;
            // The distance to the nearer of the closest visible points before and after this one
            // in index order. It stays negative when there is no other visible point. Hidden
            // points are passed over, so they do not shrink the radius of those still shown.
            float gap = -1.0f;
            for (size_t j = i; j-- > 0;)
                if (visible[j])
                {
                    gap = at[i].getDistanceFrom (at[j]);
                    break;
                }
            for (size_t j = i + 1; j < n; ++j)
                if (visible[j])
                {
                    const float d = at[i].getDistanceFrom (at[j]);
                    gap = gap < 0.0f ? d : juce::jmin (gap, d);
                    break;
                }
            // 40 percent of the gap, at least 5 pixels times the UI scale and at most 12. At a
            // scale of 1 a gap of 20 gives 8, a gap of 8 gives 5 and a gap of 40 gives 12. A point
            // on its own gets the full 12. The RollContext overload queries 12 pixels to each side
            // to match.
            const float radius = gap < 0.0f ? 12.0f : juce::jmin (12.0f, juce::jmax (0.4f * gap, minimumRadius));
            if (at[i].getDistanceFrom ({ x, y }) < radius)
                return (int) i;
        }
        return -1;
    };

    // Selected notes are searched completely before any other, so a point of the selection wins
    // over an overlapping note that comes earlier in the list.
    for (int pass = 0; pass < 2; ++pass)
        for (const NoteData* note : notes)
            if (! note->ghosted && selection.isSelected (note->id) == (pass == 0))
                if (const int i = pointOf (*note); i >= 0)
                    return { note->id, i };
    return {};
}
} // namespace

NotePart pitchPointAt (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection, const CurveFocus& focus,
                       float x, float y)
{
    return pitchPointAmong (g, NotesInListOrder { notes }, selection, focus, x, y);
}

NotePart pitchPointAt (const RollContext& context, const CurveFocus& focus, float x, float y)
{
    // A point lies on its note's span and is hit within 12 pixels.
    return amongNotesAround (context, x - 12.0f, x + 12.0f, [&] (const auto& notes) {
        return pitchPointAmong (context.surface.geometry(), notes, context.state.selection, focus, x, y);
    });
}

// Finds a curve handle of one given note and tells the incoming handle (true) from the outgoing
// one (false). Handle offsets are relative to their point: X is a share of the note's width, Y
// counts rows upwards. On a note 200 pixels wide with 16 pixel rows, an offset of (0.1, 1) lies 20
// pixels right of the point and 16 above it. An unknown note gives the default HandleHit.
HandleHit curveHandleHitTest (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection,
                              const CurveFocus& focus, int noteId, float x, float y)
{
    const auto* note = notes.findById (noteId);
    if (note == nullptr)
        return {};
    const auto s = noteScreen (g, *note);
    const double base = note->effectivePitch();
    const auto& points = note->pitchPoints;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        if (p.handleInX == 0.0 && p.handleInY == 0.0 && p.handleOutX == 0.0 && p.handleOutY == 0.0)
            continue;
        const int index = (int) i;
        const auto& hovered = focus.hoveredSegment;
        // Handles answer only on selected points, on the two ends of the hovered segment, and on
        // the point being dragged on the primary note. Hovering segment 2 therefore opens the
        // handles of points 2 and 3.
        const bool eligible = selection.points.contains (noteId, index)
                              || (hovered.noteId == noteId && hovered.index >= 0 && (index == hovered.index || index == hovered.index + 1))
                              || (focus.draggedPointIndex == index && noteId == selection.primaryId);
        if (! eligible)
            continue;
        const float px = s.x + (float) p.time * s.width, py = curveYOf (g, s, base, p.pitch);
        // A handle with a zero offset sits on its point and is left out, so that it does not take
        // clicks meant for the point. The incoming handle is tested first and wins where both are
        // within 11 pixels.
        if (! (p.handleInX == 0.0 && p.handleInY == 0.0)
            && pixelDistance (x, y, px + (float) p.handleInX * s.width, py - s.row * (float) p.handleInY) < 11.0f)
            return { index, true };
        if (! (p.handleOutX == 0.0 && p.handleOutY == 0.0)
            && pixelDistance (x, y, px + (float) p.handleOutX * s.width, py - s.row * (float) p.handleOutY) < 11.0f)
            return { index, false };
    }
    return {};
}

namespace
{
// Finds the nearest curve segment by sampling it, as the note's id and the index of the segment's
// first point. The best distance is shared by all notes, so the closest curve wins whatever the
// selection; a tie keeps the one found first. Ghosted notes and those with fewer than two points
// are skipped.
template <typename Notes>
NotePart curveSegmentAmong (const RollGeometry& g, const Notes& notes, const RollSelection& selection, const CurveFocus& focus,
                            float x, float y)
{
    // Starting at 12 makes this the largest distance that can still miss: a sample has to be
    // nearer than 12 pixels to count.
    float best = 12.0f;
    NotePart found;
    for (const NoteData* notePointer : notes)
    {
        const auto& note = *notePointer;
        const auto& points = note.pitchPoints;
        if (note.ghosted || points.size() < 2)
            continue;
        const auto s = noteScreen (g, note);
        if (! insideSpan (x, s.x - 2.0f, s.x + s.width + 2.0f))
            continue;
        // Under its own end grip a note offers no segment, the same precedence as for its points.
        if (const auto grip = noteEndGripBounds (g, note, selection); grip.exists && grip.hitArea.contains (x, y))
            continue;
        double from = 0.0, to = 0.0;
        const bool skipRange = lfoDialogPointRange (focus, note, from, to);
        const double base = note.effectivePitch();
        // A note of almost no length is sampled at its base pitch, without asking for the curve.
        const bool flat = note.lengthBeats < 0.0001;
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            const double t0 = points[i].time, t1 = points[i + 1].time;
            // Segments that overlap the range edited in the LFO dialog are skipped; those that
            // only touch its ends stay. With a range from 0.25 to 0.75, the segment from 0 to 0.25
            // can be hit and the one from 0.25 to 0.5 cannot.
            if (skipRange && t0 < to - 0.0001 && t1 > from + 0.0001)
                continue;
            const float straight = pixelDistance (s.x + (float) t0 * s.width, curveYOf (g, s, base, points[i].pitch),
                                             s.x + (float) t1 * s.width, curveYOf (g, s, base, points[i + 1].pitch));
            // About one step per 4 pixels of the straight distance, between 40 and 200. A distance
            // of 80 is raised to 40 steps, 400 gives 100 and 1000 is held at 200. Height counts in
            // that distance, so a steep segment gets more steps than its width alone would.
            const int n = juce::jlimit (40, 200, (int) (straight / 4.0f));
            for (int k = 0; k <= n; ++k)
            {
                const double t = t0 + (t1 - t0) * k / n;
                const float sampleX = s.x + (float) t * s.width;
                // A sample further across than the best so far cannot be nearer, whatever its
                // height: only the few columns by the pointer pay for evaluating the curve (a
                // pixel's slack keeps the rounding of the distance out of the choice).
                if (std::abs (x - sampleX) > best + 1.0f)
                    continue;
                const double v = flat ? 0.0 : note.pitchAtNormalized (t);
                const float d = pixelDistance (x, y, sampleX, curveYOf (g, s, base, v));
                if (d < best)
                {
                    best = d;
                    found = { note.id, (int) i };
                }
            }
        }
    }
    return found;
}
} // namespace

NotePart curveSegmentAt (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection, const CurveFocus& focus,
                         float x, float y)
{
    return curveSegmentAmong (g, NotesInListOrder { notes }, selection, focus, x, y);
}

NotePart curveSegmentAt (const RollContext& context, const CurveFocus& focus, float x, float y)
{
    // Only notes whose span, grown by 2 pixels, holds the pointer are sampled.
    return amongNotesAround (context, x - 2.0f, x + 2.0f, [&] (const auto& notes) {
        return curveSegmentAmong (context.surface.geometry(), notes, context.state.selection, focus, x, y);
    });
}

// Where the marker for an LFO's highest generated point goes. An index out of range or an LFO
// without generated points returns the default LfoPeak, so `exists` has to be checked before the
// position is used.
LfoPeak lfoPeakPoint (const RollGeometry& g, const NoteData& note, int lfoIndex)
{
    LfoPeak peak;
    if (lfoIndex < 0 || lfoIndex >= (int) note.pitchLfos.size())
        return peak;
    const auto& lfo = note.pitchLfos[(size_t) lfoIndex];
    if (lfo.generatedPoints.empty())
        return peak;
    const auto s = noteScreen (g, note);
    const double base = note.effectivePitch();
    float best = std::numeric_limits<float>::max();
    // The smallest y is the highest point on screen. The strict comparison keeps the earliest of
    // equally high peaks.
    for (const auto& p : lfo.generatedPoints)
        if (const float py = curveYOf (g, s, base, p.pitch); py < best)
        {
            best = py;
            peak.time = p.time;
        }
    peak.exists = true;
    peak.x = s.x + (float) peak.time * s.width;
    // The marker floats 18 pixels above the curve.
    peak.y = best - 18.0f;
    const float keys = (float) g.keyboardWidth();
    // Keeps the marker from hiding behind the keyboard while enough of its LFO is still in view.
    // With a keyboard 60 wide, a peak at x = 40 moves to 76 if the LFO ends beyond 84, and
    // otherwise scrolls out with it. Only x moves; `time` remains that of the real peak.
    if (peak.x < keys + 16.0f && s.x + (float) lfo.endTime * s.width > keys + 24.0f)
        peak.x = keys + 16.0f;
    return peak;
}

namespace
{
// Takes the first LFO, in list order and then LFO order, whose band holds the pointer. The index
// in the result is that of the LFO, unlike lfoSegmentAmong, which returns a pitch point index.
template <typename Notes>
NotePart lfoBandAmong (const RollGeometry& g, const Notes& notes, float x, float y)
{
    for (const NoteData* notePointer : notes)
    {
        const auto& note = *notePointer;
        const auto s = noteScreen (g, note);
        const double base = note.effectivePitch();
        for (size_t i = 0; i < note.pitchLfos.size(); ++i)
        {
            const auto& lfo = note.pitchLfos[i];
            if (! insideSpan (x, s.x + (float) lfo.startTime * s.width, s.x + (float) lfo.endTime * s.width))
                continue;
            // The band is level, centred halfway between the start and end pitch: from 0 to 2
            // semitones with a depth of 1, it runs from 0 to 2. The curve in between is not
            // followed. Taking min and max below makes the order of the two edges irrelevant, and
            // 4 pixels are added above and below.
            const double middle = (lfo.startPitch + lfo.endPitch) * 0.5;
            const float a = curveYOf (g, s, base, middle + lfo.depth), b = curveYOf (g, s, base, middle - lfo.depth);
            if (insideSpan (y, juce::jmin (a, b) - 4.0f, juce::jmax (a, b) + 4.0f))
                return { note.id, (int) i };
        }
    }
    return {};
}

// Finds the nearest stretch of pitch curve lying under an LFO, as the note's id and the index of
// the stretch's first pitch point. LFOs only decide which stretches are sampled; the distance is
// measured to the note's pitch curve.
template <typename Notes>
NotePart lfoSegmentAmong (const RollGeometry& g, const Notes& notes, float x, float y)
{
    // A squared distance, 12 times 12, so the loop needs no square root. It has to match the 12
    // pixel limits used for the spans below and for the query in the RollContext overload.
    float best = 144.0f;
    NotePart found;
    for (const NoteData* notePointer : notes)
    {
        const auto& note = *notePointer;
        const auto& points = note.pitchPoints;
        if (note.pitchLfos.empty() || points.size() < 2)
            continue;
        const auto s = noteScreen (g, note);
        // Drops notes whose row centre is more than six rows from the pointer before any curve is
        // evaluated: with 16 pixel rows, more than 96 pixels.
        if (std::abs (s.centre - y) > 6.0f * s.row)
            continue;
        const double base = note.effectivePitch();
        const auto xOf = [&s] (double t) { return s.x + (float) t * s.width; };
        for (const auto& lfo : note.pitchLfos)
        {
            if (lfo.generatedPoints.empty() || ! insideSpan (x, xOf (lfo.startTime) - 12.0f, xOf (lfo.endTime) + 12.0f))
                continue;
            for (size_t i = 0; i + 1 < points.size(); ++i)
            {
                const double t0 = points[i].time, t1 = points[i + 1].time;
                // Needs both a stretch that meets the LFO in time, with 0.01 to spare, and a
                // pointer within 12 pixels of the stretch across.
                if (t1 < lfo.startTime - 0.01 || t0 > lfo.endTime + 0.01 || ! insideSpan (x, xOf (t0) - 12.0f, xOf (t1) + 12.0f))
                    continue;
                // One step per 8 pixels of width, but at least 6: a stretch of 200 pixels gives 25
                // steps, one of 30 gives 6.
                const int n = juce::jmax (6, (int) ((xOf (t1) - xOf (t0)) / 8.0f));
                for (int k = 0; k <= n; ++k)
                {
                    const double t = t0 + (t1 - t0) * k / n;
                    const float dx = x - xOf (t), dy = y - curveYOf (g, s, base, model::evaluatePitchCurve (points, t));
                    if (const float d = dx * dx + dy * dy; d < best)
                    {
                        best = d;
                        found = { note.id, (int) i };
                    }
                }
            }
        }
    }
    return found;
}
} // namespace

NotePart lfoBandAt (const RollGeometry& g, const RollNotes& notes, float x, float y)
{
    return lfoBandAmong (g, NotesInListOrder { notes }, x, y);
}

NotePart lfoBandAt (const RollContext& context, float x, float y)
{
    // The count answers at once for a roll without pitch LFOs, before the index is refreshed or
    // queried.
    if (context.model.notes().pitchLfoNoteCount() == 0)
        return {};
    // A band lies over its LFO, inside its note's span.
    return amongNotesAround (context, x, x, [&] (const auto& notes) { return lfoBandAmong (context.surface.geometry(), notes, x, y); });
}

NotePart lfoSegmentAt (const RollGeometry& g, const RollNotes& notes, float x, float y)
{
    return lfoSegmentAmong (g, NotesInListOrder { notes }, x, y);
}

NotePart lfoSegmentAt (const RollContext& context, float x, float y)
{
    if (context.model.notes().pitchLfoNoteCount() == 0)
        return {};
    // The segments under an LFO are sampled within 12 pixels of its span.
    return amongNotesAround (context, x - 12.0f, x + 12.0f,
                             [&] (const auto& notes) { return lfoSegmentAmong (context.surface.geometry(), notes, x, y); });
}

// Tests the box around the active LFO. The note and the LFO index are looked up anew on each call,
// so an `activeLfo` whose note or LFO no longer exists gives false instead of reading out of
// range.
bool lfoBoxContains (const RollGeometry& g, const RollNotes& notes, NotePart activeLfo, float x, float y)
{
    const auto* note = notes.findById (activeLfo.noteId);
    if (note == nullptr || activeLfo.index < 0 || activeLfo.index >= (int) note->pitchLfos.size())
        return false;
    const auto s = noteScreen (g, *note);
    if (s.width <= 1.0f)
        return false;
    const auto& lfo = note->pitchLfos[(size_t) activeLfo.index];
    const double base = note->effectivePitch();
    // Starting from the extremes lets the first sample set both edges.
    float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
    for (int k = 0; k <= 16; ++k)
    {
        // Samples 17 evenly spaced times, both ends included, and grows the box around the curve
        // plus and minus the depth. Unlike the level band in lfoBandAmong, it follows a curve that
        // bends under the LFO.
        const double t = lfo.startTime + (lfo.endTime - lfo.startTime) * k / 16.0;
        const double curve = model::evaluatePitchCurve (note->pitchPoints, t);
        top = juce::jmin (top, curveYOf (g, s, base, curve + lfo.depth));
        bottom = juce::jmax (bottom, curveYOf (g, s, base, curve - lfo.depth));
    }
    // Leaves 10 pixels of room at the sides and 22 above and below.
    return insideSpan (x, s.x + (float) lfo.startTime * s.width - 10.0f, s.x + (float) lfo.endTime * s.width + 10.0f)
           && insideSpan (y, top - 22.0f, bottom + 22.0f);
}

namespace
{
// The end beat is excluded, so where one note ends at beat 2 and the next starts there, only the
// second covers beat 2. A bent note counts only while its curve is within one semitone of its
// base; ghosted notes do not count.
bool coversBeatNearBase (const NoteData& note, double beat) noexcept
{
    return ! note.ghosted && note.startBeat <= beat && beat < note.endBeat()
           && (note.pitchPoints.empty() || std::abs (note.pitchAt (beat)) <= 1.0);
}
} // namespace

bool hasNoteAtPitchAndBeat (const RollNotes& notes, double pitch, double beat, int divisions)
{
    // The width of one pitch step in semitones: 24 divisions give 0.5, while 12 or anything below
    // 2 gives 1. A note matches within just under half a step, so a pitch exactly midway between
    // two steps matches neither.
    const double step = divisions < 2 || divisions == 12 ? 1.0 : 12.0 / divisions;
    for (const auto& note : notes)
        if (std::abs (note.effectivePitch() - pitch) <= step * 0.5 - 0.000001 && coversBeatNearBase (note, beat))
            return true;
    return false;
}

bool hasNoteAtKeyAndBeat (const RollNotes& notes, int key, double beat)
{
    // Compares the note's key number, not its effective pitch as hasNoteAtPitchAndBeat does.
    for (const auto& note : notes)
        if (note.noteNumber == key && coversBeatNearBase (note, beat))
            return true;
    return false;
}

// Lists the notes with the same effective pitch, start and length, compared with a small tolerance
// because the values are floating point. The note asked about is in the list itself, so one id
// means nothing is stacked on it; an unknown id gives an empty list. Ids come in list order.
std::vector<int> stackedNoteIds (const RollNotes& notes, int noteId)
{
    std::vector<int> ids;
    const auto* of = notes.findById (noteId);
    if (of == nullptr)
        return ids;
    for (const auto& note : notes)
        if (std::abs (note.effectivePitch() - of->effectivePitch()) < 0.000001 && std::abs (note.startBeat - of->startBeat) < 0.000001
            && std::abs (note.lengthBeats - of->lengthBeats) < 0.000001)
            ids.push_back (note.id);
    return ids;
}

// Limits the hit to the given ids and takes the first in list order, without the ranking by
// selection and start that noteIdAt applies. The id lookup comes before the pixel test, so other
// notes are never measured. Returns -1 when none of them is under the pointer.
int stackedNoteAt (const RollGeometry& g, const RollNotes& notes, const std::vector<int>& stacked, float x, float y)
{
    for (const auto& note : notes)
        if (std::find (stacked.begin(), stacked.end(), note.id) != stacked.end() && noteContainsPoint (g, note, x, y, false))
            return note.id;
    return -1;
}
} // namespace glimmerkey::pianoroll::hits
