#include "pianoroll/paint/PitchPointMarkers.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/paint/BuriedNotes.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/MarkerSprites.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/PileBudget.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/paint/SelectedPointsByNote.h"
#include "prefs/Preferences.h"

#include <cmath>
#include <tuple>

namespace glimmerkey::pianoroll
{
namespace
{

juce::Colour twoThirds (juce::Colour c) noexcept
{
    return darken (c, 2.0f / 3.0f);
}

/** The point marks go through the frame's sprite cache: a sketch holds thousands of them. With
    a recording, a note's marks are collected to be drawn at once from a kept picture. */
struct Marks
{
    MarkerSprites& sprites;
    PointMarks* recording = nullptr;
    void disc (juce::Graphics& g, float x, float y, float d, juce::Colour colour) const
    {
        if (recording != nullptr)
            recording->disc ({ x, y, d, d }, colour);
        else
            sprites.disc (g, { x, y, d, d }, colour);
    }
    void ring (juce::Graphics& g, float x, float y, float d, juce::Colour colour, float width) const
    {
        if (recording != nullptr)
            recording->ring ({ x, y, d, d }, colour, width);
        else
            sprites.ring (g, { x, y, d, d }, colour, width);
    }
};
} // namespace

PitchPointMetrics PitchPointMarkers::metrics() const
{
    PitchPointMetrics mt;
    mt.rowHeight = c.geometry.rowHeight();
    mt.pixelsPerBeat = c.geometry.pixelsPerBeat();
    mt.sizeFactor = juce::jlimit (0.45f, 1.0f, mt.rowHeight / 22.0f);
    mt.fade = juce::jlimit (0.0f, 1.0f, (mt.rowHeight - 7.0f) / 6.0f);
    mt.grid = c.layout.grid;
    mt.crowded = m.crowdedIn (mt.grid);
    return mt;
}

juce::Colour PitchPointMarkers::pointColourAt (const model::NoteData& note, double t) const
{
    return noteColourAt (note, t, m.frame.colours);
}

void PitchPointMarkers::drawLfoRangePreview (juce::Graphics& g, const model::NoteData& note,
                                             const PitchPointMetrics& mt, float x0, float w, float yc) const
{
    const auto& range = c.state.curveEdit.lfoRange;
    const auto& copy = range.originalPoints;
    double t1 = 0.0, t2 = 0.0;
    if (! range.rangeTimes (note.id, t1, t2))
        return;
    const double base = note.effectivePitch();
    const float span = (float) (t2 - t1) * w;
    const auto colour = note.hasPointColour ? juce::Colour (note.pointColour)
                                            : noteColourAt (note, (t1 + t2) * 0.5, m.frame.colours);
    const auto wide = mt.grid.expanded (12.0f, 0.0f);
    const float left = x0 + w * (float) t1;
    if (span > 2.0f && left + span >= wide.getX() && left <= wide.getRight())
    {
        // Only the part within the widened grid is sampled.
        const float from = juce::jmax (left, wide.getX()), to = juce::jmin (left + span, wide.getRight());
        const int n = juce::jlimit (16, 2000, (int) (0.25f * (to - from)));
        auto& path = m.bandPath;
        path.clear();
        for (int i = 0; i <= n; ++i)
        {
            const float x = from + (to - from) * (float) i / (float) n;
            const double t = t1 + (t2 - t1) * (x - left) / span;
            const float y = yc + c.geometry.semitonesToPixelsAt (base, model::evaluatePitchCurve (copy, t));
            if (i == 0)
                path.startNewSubPath (x, y);
            else
                path.lineTo (x, y);
        }
        g.setColour (colour.withAlpha ((juce::uint8) 140));
        strokeDashed (g, path, 5.0f, 3.0f, 1.2f);
    }
    const float D = mt.sizeFactor * c.state.look.pitchPointSize;
    if (! (D > 0.5f))
        return;
    const Marks marks { m.sprites };
    const auto& drag = c.state.curveEdit.pointDrag;
    for (int i = range.first + 1; i < range.last; ++i)
    {
        const auto& p = copy[(size_t) i];
        const float x = x0 + w * (float) p.time;
        if (x < wide.getX() || x > wide.getRight())
            continue;
        const float y = yc + c.geometry.semitonesToPixelsAt (base, p.pitch);
        const auto col = drag.active && drag.index == i ? amber : colour;
        marks.disc (g, x - D / 2 + 0.8f, y - D / 2 + 0.8f, D, juce::Colours::black.withAlpha ((juce::uint8) 89));
        marks.disc (g, x - D / 2, y - D / 2, D, col.withAlpha ((juce::uint8) 242));
        marks.ring (g, x - D / 2, y - D / 2, D, twoThirds (col), 1.0f);
    }
}

void PitchPointMarkers::draw (juce::Graphics& g, const model::NoteData& note, const PitchPointMetrics& mt,
                              bool soloActive) const
{
    if (note.ghosted || (soloActive && ! note.solo) || note.pitchPoints.empty())
        return;
    const auto& geo = c.geometry;
    const float x0 = geo.beatToX (note.startBeat);
    const float w = mt.pixelsPerBeat * (float) note.lengthBeats;
    const double base = note.effectivePitch();
    const float yc = geo.pitchToY (base) + mt.rowHeight * 0.5f;
    if (x0 + w < mt.grid.getX() || x0 > mt.grid.getRight())
        return;

    const auto& state = c.state;
    const auto& range = state.curveEdit.lfoRange;
    const bool lfoRange = range.open && range.noteId == note.id;
    // Under the top notes of a pile, its markers would only pile on theirs.
    if (! lfoRange && (mt.hidesMarkersOf (w, state.look.pitchPointSize) || (mt.buried != nullptr && mt.buried->contains (&note))))
        return;
    const auto& sel = state.selection;
    // Asked of every note in view that shows marks: the paint's bit for each id answers in one
    // read where the selection's tree of a whole sketch's ids went through twenty levels.
    m.selectedIds.refresh (sel);
    const bool noteSelected = m.selectedIds.isSelected (note.id);
    const int n = (int) note.pitchPoints.size();
    const int step = n <= thinningThreshold ? 1 : (n + thinningThreshold - 1) / thinningThreshold;

    if (lfoRange)
        drawLfoRangePreview (g, note, mt, x0, w, yc);

    auto& recorded = m.pointMarks;
    recorded.clear();
    const Marks marks { m.sprites, &recorded };
    const bool showPoints = c.preferences.showPitchPoints;
    const bool pointTool = state.tool.tool == toolPoint;
    auto wideLeft = mt.grid.getX() - 12.0f, wideRight = mt.grid.getRight() + 12.0f;
    // A note partly under a pile shows the markers of the part that shows.
    if (const auto part = mt.buried != nullptr ? mt.buried->shownPartOf (&note) : juce::Range<float>(); ! part.isEmpty())
    {
        wideLeft = juce::jmax (wideLeft, part.getStart());
        wideRight = juce::jmin (wideRight, part.getEnd());
    }
    // The note's selected points, walked beside its points in order (a selection of a whole
    // sketch's points is a tree of hundreds of thousands: a search for each point of each note
    // in view was a good part of a crowded frame). The walk starts at the first point that can
    // show: of a crowd's notes most show none (outside the clip, or only an end from under a
    // pile), and need no search at all.
    // The note's selected points come from a flat list of them by note, made again only when
    // the point selection changes: a click on a point of a crowd's selected notes selects one of
    // each, and a search of that tree for each note in view was most of what its marks cost.
    const int* nextSelected = nullptr;
    const int* selectedEnd = nullptr;
    bool walking = false;
    const bool segmentNote = sel.activeSegmentNote == note.id && sel.activeSegmentIndex >= 0;
    const auto isSelectedPoint = [&] (int i) {
        if (! walking)
        {
            auto& byNote = m.selectedPointsByNote;
            byNote.refresh (sel.points);
            std::tie (nextSelected, selectedEnd) = byNote.ofNote (note.id);
            walking = true;
        }
        while (nextSelected != selectedEnd && *nextSelected < i)
            ++nextSelected;
        return (nextSelected != selectedEnd && *nextSelected == i)
               || (segmentNote && (i == sel.activeSegmentIndex || i == sel.activeSegmentIndex + 1));
    };
    for (int i = 0; i < n; ++i)
    {
        // A thinned point shows only when selected; the others are asked once they can show.
        const bool thinnedOut = step > 1 && (i % step) != 0;
        if (thinnedOut && ! isSelectedPoint (i))
            continue;
        const auto& p = note.pitchPoints[(size_t) i];
        if (lfoRange && p.time > range.startTime + 0.0001 && p.time < range.endTime - 0.0001)
            continue;
        const float x = x0 + w * (float) p.time;
        if (x < wideLeft || x > wideRight)
            continue;
        const double value = p.original ? model::evaluatePitchCurve (note.pitchPoints, p.time) : p.pitch;
        const float y = yc + geo.semitonesToPixelsAt (base, value);
        if (! mt.reachesClip (x, y, state.look.pitchPointSize))
            continue;
        const bool selectedPoint = thinnedOut || isSelectedPoint (i);
        const bool current = note.id == sel.primaryId && state.curveEdit.currentPoint == i;
        const bool pointSelected = current || selectedPoint;
        const bool hovered = state.hover.pitchPoint.matches (note.id, i);

        float D = showPoints ? mt.sizeFactor * state.look.pitchPointSize : 0.0f;
        float r = D * 0.5f;
        if (hovered)
        {
            r += 0.75f;
            D = 2.0f * r;
        }
        float a = 1.0f;
        if (! (noteSelected || pointTool))
        {
            a = pointSelected ? 0.6f : 0.6f * mt.fade;
            if (! pointSelected && a <= 0.02f)
                continue;
        }
        if (p.original)
            a *= 0.5f;

        if (! (D > 0.5f))
            continue;
        // A point on a place that already holds a few marks like its own (a pile of notes that
        // differ, their points a hair apart; a crowd's, a mark's width apart) would only cover
        // theirs; the points a person is working on (hovered, current, the primary note's) always
        // show. In a view that is not crowded a selected point counts among the selected ones
        // only, so it shows wherever it lies apart from them (a recorded bend's thousands of
        // selected points a fraction of a pixel apart show one on each place); in a crowded one (a
        // click there selects a point of each of thousands of selected notes) it takes its place
        // among the glossy marks it lies with, so the crowd keeps the mix of colours it showed.
        const bool working = hovered || current || lfoRange || note.id == sel.primaryId;
        if (mt.pile != nullptr && ! working
            && ! (pointSelected && ! mt.crowded ? mt.pile->takeSelectedMark (x, y, p.original)
                                                : mt.pile->takeMark (x, y, PileBudget::markLook (noteSelected || pointSelected, p.original))))
            continue;

        // Worked out only for a mark that is drawn: over a crowd most are refused just above, and
        // a note's colour at a time reads its gradient.
        juce::Colour col = note.hasPointColour ? juce::Colour (note.pointColour) : pointColourAt (note, p.time);
        if (pointSelected)
            col = amber;
        else if (hovered)
            col = col.interpolatedWith (juce::Colours::white, 0.38f);
        const auto c2 = twoThirds (col);

        if (noteSelected || pointSelected)
        {
            if (p.original)
            {
                marks.ring (g, x - r, y - r, D, at (c2, a), 1.8f);
                marks.disc (g, x - r, y - r, D, at (col, 0.15f * a));
                continue;
            }
            marks.disc (g, x - r + 1.0f, y - r + 1.5f, D, at (juce::Colours::black, 0.35f * a));
            marks.disc (g, x - r, y - r, D, at (col, a));
            marks.ring (g, x - r, y - r, D, at (c2, a), 1.2f);
            if (D >= 8.0f)
            {
                marks.disc (g, x - 0.77f * r, y - 0.77f * r, 1.1f * r, at (juce::Colours::white, 0.45f * a));
                marks.disc (g, x - 0.495f * r, y - 0.495f * r, 1.1f * r, at (col, a));
            }
            marks.ring (g, x - r, y - r, D, at (c2, 0.7f * a), 1.0f);
            continue;
        }
        if (hovered)
            a = 1.0f;
        const float k = p.original ? 0.45f : 0.75f;
        marks.ring (g, x - r + 0.8f, y - r + 0.8f, D, at (juce::Colours::black, 0.35f * k * a), 1.6f);
        marks.ring (g, x - r, y - r, D, at (col, 0.55f * k * a), 1.6f);
    }
    // A crowded view's marks are what the pile budget left of each note's, which changes with any
    // note before it: a kept picture of them would seldom match again, and a long note's picture
    // is as wide as the note. They are drawn from their sprites, which cost their own pixels.
    if (recorded.size() > 0 && mt.crowded)
        recorded.drawDirect (g, m.sprites);
    else if (recorded.size() > 0)
        m.markPictures.draw (g, recorded, m.sprites);
}
} // namespace glimmerkey::pianoroll
