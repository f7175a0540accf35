#include "pianoroll/notes/SelectionBoxes.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/SelectedNotesStamp.h"
#include "pianoroll/paint/SelectedIdBits.h"
#include "model/sequence/NoteCellList.h"

#include <cmath>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll::selectionBoxes
{
namespace
{
constexpr float handleReach = 6.0f;
constexpr int boundsSamples = 20;

void includePitch (Bounds& b, double pitch) noexcept
{
    if (! std::isfinite (pitch))
        return;
    b.minPitch = juce::jmin (b.minPitch, pitch);
    b.maxPitch = juce::jmax (b.maxPitch, pitch);
}

/** A selected note as the first walk over the selection leaves it: its base pitch and the range
    its curve's points and handles span, so that the second walk, which samples a curve only where
    it can reach past every note's outline, reads this and not the note again. Over a crowd the
    notes lie apart in memory and each was a miss of the cache; most of the second walk's time
    went to meeting every note a second time. */
struct PickedNote
{
    const model::NoteData* note;
    double base, lo, hi;
    /** Whether the curve's pieces stay within [base + lo, base + hi]: with its points in time
        order, every piece (a line, or a bezier between a point, its handles and the next point,
        or from the note's own pitch to its first point) stays within its points' and handles'
        values. A curve whose times do not rise, or a note with pitch LFOs (which follows their
        points instead), is sampled wherever it lies. */
    bool hullHolds;
};

/** A note's beats, its base pitch and its points' pitches (what bounds it without sampling) go
    into `b`; the range of its points and handles goes into the note's entry. One walk of its
    points gives both. */
PickedNote includeNoteOutline (Bounds& b, const model::NoteData& note)
{
    const double base = note.effectivePitch();
    if (b.empty)
    {
        b = { note.startBeat, note.endBeat(), base, base, false };
    }
    b.minBeat = juce::jmin (b.minBeat, note.startBeat);
    b.maxBeat = juce::jmax (b.maxBeat, note.endBeat());
    includePitch (b, base);
    PickedNote picked { &note, base, 0.0, 0.0, note.pitchLfos.empty() };
    double time = 0.0;
    for (const auto& p : note.pitchPoints)
    {
        includePitch (b, base + p.pitch);
        if (! picked.hullHolds)
            continue;
        if (! (p.time >= time && p.time <= 1.0))
        {
            picked.hullHolds = false;
            continue;
        }
        time = p.time;
        for (const double v : { p.pitch, p.pitch + p.handleInY, p.pitch + p.handleOutY })
        {
            if (! std::isfinite (v))
            {
                picked.hullHolds = false;
                break;
            }
            picked.lo = juce::jmin (picked.lo, v);
            picked.hi = juce::jmax (picked.hi, v);
        }
    }
    return picked;
}

/** Whether the note's curve lies wholly inside the bounds so far, so its samples cannot widen
    them. */
bool curveInside (const Bounds& b, const PickedNote& picked) noexcept
{
    // A margin far below a pixel, so rounding in a sample never reaches past what was skipped.
    constexpr double margin = 1.0e-9;
    return picked.hullHolds && picked.base + picked.lo > b.minPitch + margin && picked.base + picked.hi < b.maxPitch - margin;
}

thread_local std::size_t curvesReadAgain = 0;

/** The samples along a note's curve, taken only where they can move the bounds. */
void includeNoteCurve (Bounds& b, const PickedNote& picked)
{
    // The kept hull answers first: most notes of a big selection are settled without reading the
    // note again, which lies apart from its neighbours in memory.
    if (curveInside (b, picked))
        return;
    const auto& note = *picked.note;
    if (note.pitchPoints.empty() || ! (note.lengthBeats >= 0.0001))
        return;
    ++curvesReadAgain;
    for (int i = 0; i <= boundsSamples; ++i)
        includePitch (b, picked.base + note.pitchAt (note.startBeat + note.lengthBeats * i / boundsSamples));
}

/** The bounds of the selected notes among notes[from, to). A selection of every note of a large
    sketch is measured again after every edit of it: the notes' outlines are taken first, so that
    a curve is sampled only where it can still reach past all of them (the few notes at the top
    and bottom), not wherever it reached past the notes before it. A curve's samples lie within
    its points and handles, so the bounds are the ones taking them note by note gave. */
Bounds measureRange (const RollNotes& notes, const SelectedIdBits& selected, std::size_t from, std::size_t to,
                     std::vector<PickedNote>& picked)
{
    Bounds b;
    picked.clear();
    for (std::size_t i = from; i < to; ++i)
        if (const auto& note = notes[i]; selected.isSelected (note.id))
            picked.push_back (includeNoteOutline (b, note));
    for (const auto& note : picked)
        includeNoteCurve (b, note);
    return b;
}

void includeBounds (Bounds& b, const Bounds& other) noexcept
{
    if (other.empty)
        return;
    if (b.empty)
    {
        b = other;
        return;
    }
    b.minBeat = juce::jmin (b.minBeat, other.minBeat);
    b.maxBeat = juce::jmax (b.maxBeat, other.maxBeat);
    b.minPitch = juce::jmin (b.minPitch, other.minPitch);
    b.maxPitch = juce::jmax (b.maxPitch, other.maxPitch);
}

/** The bounds last measured, with the stamps of the notes and of the selected set they were
    measured over: with every note of a large sketch selected, the box is asked for at each paint
    and at each pointer move over the roll (its handles), and nothing has changed between most of
    them. They are kept per chunk of the notes' cell list too: an edit of a few notes makes a list
    that shares every other chunk with the last, and only the chunks that changed are walked again
    while the selected set stays (the chunks are named by weak references, so a chunk freed and
    its address taken again is never mistaken for the one measured). The roll lives on the
    message thread; a thread of its own keeps its own answer. */
struct SelectionBoundsMemo
{
    bool valid = false;
    SelectedNotesStamp stamp;
    Bounds bounds;
    std::vector<std::weak_ptr<const model::NoteCellList::Chunk>> chunks;
    std::vector<Bounds> chunkBounds;
    /** Whether an id is selected: the set of a whole sketch's ids is a tree twenty levels deep,
        and a search of it for each note was most of a measure after a move of the selection. */
    SelectedIdBits selected;
    std::vector<PickedNote> picked; ///< scratch, only grown
    std::size_t walked = 0;
};

thread_local SelectionBoundsMemo selectionBoundsMemo;


/** The bounds over the chunks of `notes`' cell list, walking again only the chunks the memo's
    list does not share (all of them when `sameSelection` is false). */
Bounds measureByChunks (SelectionBoundsMemo& memo, const RollNotes& notes, bool sameSelection)
{
    const auto& cells = *notes.sharedCells();
    const std::size_t chunks = cells.chunkCount();
    if (! sameSelection || memo.chunks.size() != chunks)
    {
        memo.chunks.assign (chunks, {});
        memo.chunkBounds.assign (chunks, {});
    }
    Bounds b;
    for (std::size_t c = 0; c < chunks; ++c)
    {
        if (memo.chunks[c].lock().get() != cells.chunkAt (c))
        {
            const std::size_t from = c * model::NoteCellList::chunkSize;
            const std::size_t to = juce::jmin (notes.size(), from + model::NoteCellList::chunkSize);
            memo.walked += to - from;
            memo.chunkBounds[c] = measureRange (notes, memo.selected, from, to, memo.picked);
            memo.chunks[c] = cells.sharedChunkAt (c);
        }
        includeBounds (b, memo.chunkBounds[c]);
    }
    return b;
}
} // namespace

Bounds selectionBounds (const RollNotes& notes, const RollSelection& selection)
{
    auto& memo = selectionBoundsMemo;
    const auto stamp = SelectedNotesStamp::of (notes, selection);
    if (memo.valid && memo.stamp == stamp)
        return memo.bounds;
    const bool sameSelection = memo.valid && memo.stamp.selectedStamp == stamp.selectedStamp
                               && memo.stamp.selectedCount == stamp.selectedCount && memo.stamp.primaryId == stamp.primaryId;
    memo.selected.refresh (selection);
    const auto& cells = notes.sharedCells();
    if (cells != nullptr && cells->size() == notes.size())
        memo.bounds = measureByChunks (memo, notes, sameSelection);
    else
    {
        memo.chunks.clear();
        memo.chunkBounds.clear();
        memo.bounds = measureRange (notes, memo.selected, 0, notes.size(), memo.picked);
        memo.walked += notes.size();
    }
    memo.valid = true;
    memo.stamp = stamp;
    return memo.bounds;
}

std::size_t selectionBoundsNotesWalked() noexcept
{
    return selectionBoundsMemo.walked;
}

std::size_t selectionBoundsCurvesReadAgain() noexcept
{
    return curvesReadAgain;
}

juce::Rectangle<float> selectionBox (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection)
{
    const auto b = selectionBounds (notes, selection);
    if (b.empty)
        return {};
    const float r = g.rowHeight();
    const float left = g.beatToX (b.minBeat), right = g.beatToX (b.maxBeat);
    const float top = g.pitchToY (b.maxPitch) + 0.15f * r;
    const float bottom = g.pitchToY (b.minPitch) + 0.85f * r;
    return { left, top, right - left, bottom - top };
}

int selectionBoxHandleAt (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection, float x, float y)
{
    if (selectionBounds (notes, selection).empty)
        return -1;
    const auto box = selectionBox (g, notes, selection);
    const float l = box.getX(), r = box.getRight(), t = box.getY(), btm = box.getBottom();
    const float cx = (l + r) * 0.5f, cy = (t + btm) * 0.5f;
    const juce::Point<float> handles[] = { { l, t }, { cx, t }, { r, t }, { r, cy }, { r, btm }, { cx, btm }, { l, btm }, { l, cy } };
    for (int i = 0; i < 8; ++i)
        if (std::abs (x - handles[i].x) <= handleReach && std::abs (y - handles[i].y) <= handleReach)
            return i;
    return -1;
}

namespace
{
/** Whether the straight piece from `a` to `b` (a left of b) passes through the band
    [left, right] x [low, high], edges included. */
bool pieceMeetsBand (juce::Point<float> a, juce::Point<float> b, float left, float right, float low, float high)
{
    const float from = juce::jmax (left, a.x), to = juce::jmin (right, b.x);
    if (from > to)
        return false;
    const auto yAt = [&] (float x) { return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : a.y; };
    const float y0 = yAt (from), y1 = yAt (to);
    return juce::jmax (y0, y1) >= low && juce::jmin (y0, y1) <= high;
}
} // namespace

void selectNotesInBand (const RollGeometry& g, const RollNotes& notes, RollSelection& selection, float x1, float y1,
                        float x2, float y2, bool additive)
{
    if (! additive)
    {
        selection.notes.clear();
        selection.clearPoints();
        selection.segments.clear();
    }
    const float left = juce::jmin (x1, x2), right = juce::jmax (x1, x2);
    const float top = juce::jmin (y1, y2), bottom = juce::jmax (y1, y2);
    const double fromBeat = g.xToBeat (left), toBeat = g.xToBeat (right);
    const float r = g.rowHeight();

    for (const auto& note : notes)
    {
        if (note.ghosted || ! (note.startBeat < toBeat && note.endBeat() > fromBeat))
            continue;
        const auto s = hits::noteScreen (g, note);
        bool caught = false;
        if (! note.pitchPoints.empty())
        {
            // The drawn curve, sampled, is caught where a piece of it between two samples passes
            // through the band (widened by 0.3 of a row): a band too narrow to hold a sample, a
            // click's above all, still catches the curve it lies on.
            const int k = juce::jmax (8, (int) (s.width * 0.125f));
            const double base = note.effectivePitch();
            const float baseLine = g.pitchToY (base) + r * 0.5f;
            const float low = top - 0.3f * r, high = bottom + 0.3f * r;
            juce::Point<float> previous;
            for (int i = 0; i <= k && ! caught; ++i)
            {
                const double beat = note.startBeat + note.lengthBeats * i / k;
                const juce::Point<float> sample { s.x + s.width * (float) i / (float) k,
                                                  baseLine + g.semitonesToPixelsAt (base, note.pitchAt (beat)) };
                caught = i == 0 ? sample.x >= left && sample.x <= right && sample.y >= low && sample.y <= high
                                : pieceMeetsBand (previous, sample, left, right, low, high);
                previous = sample;
            }
        }
        else
        {
            const float bl = s.x + 2.0f, br = s.x + s.width - 2.0f, bt = s.top + 2.0f, bb = s.top + r - 2.0f;
            caught = bl < right && br > left && bt < bottom && bb > top;
        }
        if (caught)
            selection.notes.insert (note.id);
    }
    selection.primaryId = selection.notes.empty() ? -1 : *selection.notes.asSet().begin();
}

Bounds pointSelectionBounds (const RollNotes& notes, const RollSelection& selection)
{
    Bounds b;
    for (const auto& [id, index] : selection.points)
    {
        const auto* note = notes.findById (id);
        if (note == nullptr || index < 0 || index >= (int) note->pitchPoints.size())
            continue;
        const auto& p = note->pitchPoints[(size_t) index];
        const double beat = note->startBeat + note->lengthBeats * p.time;
        const double pitch = note->effectivePitch() + p.pitch;
        if (! std::isfinite (beat) || ! std::isfinite (pitch))
            continue;
        if (b.empty)
            b = { beat, beat, pitch, pitch, false };
        b.minBeat = juce::jmin (b.minBeat, beat);
        b.maxBeat = juce::jmax (b.maxBeat, beat);
        includePitch (b, pitch);
    }
    return b;
}

juce::Rectangle<float> pointSelectionBox (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection,
                                          int tool, float margin)
{
    if (! selection.showsPointSelectionBox (tool))
        return {};
    const auto b = pointSelectionBounds (notes, selection);
    if (b.empty)
        return {};
    const float half = g.rowHeight() * 0.5f;
    auto box = juce::Rectangle<float>::leftTopRightBottom (g.beatToX (b.minBeat) - margin, g.pitchToY (b.maxPitch) + half - margin,
                                                           g.beatToX (b.maxBeat) + margin, g.pitchToY (b.minPitch) + half + margin);
    constexpr float smallest = 12.0f;
    if (box.getWidth() < smallest)
        box = box.withSizeKeepingCentre (smallest, box.getHeight());
    if (box.getHeight() < smallest)
        box = box.withSizeKeepingCentre (box.getWidth(), smallest);
    return box;
}

int pointSelectionBoxHandleAt (const RollGeometry& g, const RollNotes& notes, const RollSelection& selection, int tool,
                               float margin, float x, float y)
{
    const auto box = pointSelectionBox (g, notes, selection, tool, margin);
    if (box.isEmpty() || ! std::isfinite (x) || ! std::isfinite (y))
        return -1;
    const float l = box.getX(), r = box.getRight(), t = box.getY(), btm = box.getBottom();
    const float cx = box.getCentreX(), cy = box.getCentreY();
    const juce::Point<float> handles[] = { { l, t }, { cx, t }, { r, t }, { r, cy }, { r, btm }, { cx, btm }, { l, btm }, { l, cy }, { cx, cy } };
    for (int i = 0; i < 9; ++i)
        if (std::abs (x - handles[i].x) <= handleReach && std::abs (y - handles[i].y) <= handleReach)
            return i;
    return -1;
}

float pointBoxMargin (const RollGeometry& g, float noteWidthFactor)
{
    return g.rowHeight() * juce::jmax (0.0f, noteWidthFactor) * 0.5f + 4.0f;
}

bool selectPointsInBand (const RollGeometry& g, const RollNotes& notes, RollSelection& selection, float x1, float y1, float x2,
                         float y2, bool additive)
{
    if (! additive)
    {
        selection.clearPoints();
        selection.segments.clear();
    }
    const float left = juce::jmin (x1, x2), right = juce::jmax (x1, x2);
    const float top = juce::jmin (y1, y2), bottom = juce::jmax (y1, y2);
    const double fromBeat = g.xToBeat (left), toBeat = g.xToBeat (right);
    for (const auto& note : notes)
    {
        if (note.ghosted || note.pitchPoints.empty() || note.startBeat > toBeat || note.endBeat() < fromBeat)
            continue;
        const auto s = hits::noteScreen (g, note);
        const double base = note.effectivePitch();
        for (size_t i = 0; i < note.pitchPoints.size(); ++i)
        {
            const auto& p = note.pitchPoints[i];
            const float px = s.x + s.width * (float) p.time;
            const float py = s.centre + g.semitonesToPixelsAt (base, p.pitch);
            if (px >= left && px <= right && py >= top && py <= bottom)
                selection.points.insert (note.id, (int) i);
        }
    }
    return ! selection.points.empty();
}
} // namespace glimmerkey::pianoroll::selectionBoxes
