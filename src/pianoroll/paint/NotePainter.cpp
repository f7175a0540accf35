#include "pianoroll/paint/NotePainter.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/BentNotePainter.h"
#include "pianoroll/paint/BuriedNotes.h"
#include "pianoroll/paint/FlatNoteBody.h"
#include "pianoroll/paint/NarrowBentNote.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/PileBudget.h"
#include "pianoroll/paint/PitchPointMarkers.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/paint/WidthRibbon.h"
#include "pianoroll/core/RowNames.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{

float NotePainter::opacityOf (const model::NoteData& note) const
{
    float a = juce::jlimit (0.0f, 1.0f, std::isfinite (note.opacity) ? note.opacity : 1.0f);
    if (note.ghosted)
        a *= 0.3f;
    else if (m.frame.scanGhosts && ! c.state.selection.isSelected (note.id))
        a *= 0.45f;
    return a;
}

bool NotePainter::isBuried (const model::NoteData& note) const noexcept
{
    return buried != nullptr && buried->contains (&note);
}

juce::Rectangle<float> NotePainter::drawnGrid() const noexcept
{
    const auto& grid = c.layout.grid;
    if (shownColumns.isEmpty())
        return grid;
    return grid.withLeft (juce::jmax (grid.getX(), shownColumns.getStart())).withRight (juce::jmin (grid.getRight(), shownColumns.getEnd()));
}

bool NotePainter::hiddenWhilePlaying (const model::NoteData& note) const noexcept
{
    return note.ghosted && m.frame.hideGhostsWhilePlaying && m.frame.playing;
}

void NotePainter::drawNote (juce::Graphics& g, const model::NoteData& note, bool selected) const
{
    const auto& geo = c.geometry;
    const float x0 = geo.beatToX (note.startBeat);
    const float w = geo.pixelsPerBeat() * (float) note.lengthBeats;
    const auto grid = c.layout.grid;
    if (! std::isfinite (x0) || ! std::isfinite (w) || grid.getX() > x0 + w || x0 > grid.getRight())
        return;
    // Hidden while the sketch plays: its slices, label and pitch handles go with it.
    if (hiddenWhilePlaying (note))
        return;
    // Under the top notes of a pile along its whole length: it would show only on theirs.
    if (isBuried (note))
        return;
    // Under one of them at least at every column of a crowded view: it shows only where its
    // curve leaves theirs, a few pixels at a time, where its shadow and shading would lie under
    // the top notes' own. Tens of thousands of long notes cross such a view; drawn whole, each
    // cost a ribbon and its layers.
    // The part of a bent note that shows, drawn as a narrow note is: the keys its curve covers
    // there, laid into the crowd's one picture, and its handles.
    const auto drawShownPartAsNarrow = [&] (juce::Range<float> part) {
        const NoteFill fill { note, m.frame, opacityOf (note) };
        const auto box = NarrowBentNote::partArea (fill, geo, x0, w, geo.pitchToY (note.effectivePitch()), geo.rowHeight(),
                                                   part.getIntersectionWith ({ grid.getX() - 2.0f, grid.getRight() + 2.0f }));
        if (! box.isEmpty())
            fillNarrowBody (g, box, fill.solidColour (selected));
        drawPitchHandles (g, note, selected);
    };
    // (A view of few notes piled deep on their rows draws a note that shows anywhere as itself.)
    if (buried != nullptr && ! note.chopOn && ! note.pitchPoints.empty() && buried->liesUnderTop (&note) && m.crowdedIn (grid))
    {
        const auto part = buried->shownPartOf (&note);
        drawShownPartAsNarrow (part.isEmpty() ? juce::Range<float> { x0, x0 + w } : part);
        return;
    }
    // Partly under them: only the part that shows is drawn (its curve sampled there alone).
    if (const auto part = buried != nullptr ? buried->shownPartOf (&note) : juce::Range<float>(); ! part.isEmpty())
    {
        // A staircase of long notes in a crowded view (every note stretched, each row's notes
        // starting a few pixels apart) shows each note's end from under the ones after it, a few
        // columns wide: tens of thousands of them, each a ribbon with its shadow and shading bands
        // for a sliver those cannot be told apart in. Such a sliver shows what a narrow note shows.
        if (! note.chopOn && ! note.pitchPoints.empty() && part.getLength() <= NarrowBentNote::maxShownSliver
            && m.crowdedIn (grid))
        {
            drawShownPartAsNarrow (part);
            return;
        }
        // The narrow bodies taken so far were drawn under the clip as it was: they are drawn
        // before it is cut, and this note's own before it is restored.
        m.narrowBodies.flush (g);
        juce::Graphics::ScopedSaveState shownOnly (g);
        const auto& grid = c.layout.grid;
        if (! g.reduceClipRegion (juce::Rectangle<float> (part.getStart(), grid.getY() - 1.0e4f, part.getLength(), grid.getHeight() + 2.0e4f)
                                      .getSmallestIntegerContainer()))
            return;
        const NotePainter within (c, m, nullptr, pile, part);
        within.drawNote (g, note, selected);
        m.narrowBodies.flush (g);
        return;
    }

    if (note.chopOn)
        if (const auto* slices = m.chopSlices.slicesOf (note))
        {
            for (const auto& slice : *slices)
                drawOne (g, slice, selected);
            drawPitchHandles (g, note, selected);
            return;
        }
    drawOne (g, note, selected);
    drawPitchHandles (g, note, selected);
}

juce::Rectangle<float> NotePainter::flatBodyOf (float x0, float w, float rowTop, float rowH) const
{
    juce::Rectangle<float> body (x0, rowTop + 2.0f, w, rowH - 4.0f);
    if (m.frame.edoGrid)
    {
        const float e = juce::jmax (2.0f, (float) m.frame.pitchStep * rowH - 2.0f);
        if (rowH - 4.0f > e)
            body = body.withHeight (e).withCentre ({ body.getCentreX(), rowTop + rowH * 0.5f });
    }
    return body;
}

void NotePainter::drawOne (juce::Graphics& g, const model::NoteData& note, bool selected) const
{
    const auto& geo = c.geometry;
    const auto& frame = m.frame;
    const float x0 = geo.beatToX (note.startBeat);
    const float w = geo.pixelsPerBeat() * (float) note.lengthBeats;
    if (c.layout.grid.getX() > x0 + w || x0 > c.layout.grid.getRight())
        return;

    const NoteFill fill { note, frame, opacityOf (note) };
    const float rowTop = geo.pitchToY (note.effectivePitch());
    const float rowH = geo.rowHeight();
    const float centreY = rowTop + rowH * 0.5f;

    const bool crowdedNarrow = w < NarrowBentNote::maxWidth && m.crowdedIn (c.layout.grid);
    if (note.pitchPoints.empty() && crowdedNarrow)
    {
        // Among more notes than pixel columns, a flat body (or a chopped note's slice) a pixel or
        // two wide shows only as its row in one colour: its halo, shadows and rounding would only
        // cover its neighbours', at the cost of a dozen path fills each (chopped parts of a whole
        // sketch are hundreds of thousands). It has no room for a label, nor for base lines under
        // its LFOs.
        fillNarrowBody (g, flatBodyOf (x0, w, rowTop, rowH), fill.solidColour (selected));
        return;
    }
    if (note.pitchPoints.empty())
    {
        m.narrowBodies.flush (g);
        // Every fill below builds its edge table over the whole clip, so the clip is first cut
        // down to what this note can cover (halo, shadows, width ribbon): thousands of notes then
        // cost what their own pixels cost, not a full-height table each.
        juce::Graphics::ScopedSaveState tight (g);
        const float reach = juce::jmax (rowH, 8.0f);
        g.reduceClipRegion (juce::Rectangle<float> (x0 - 6.0f, rowTop - reach, w + 18.0f, rowH + 2.0f * reach + 8.0f)
                                .getSmallestIntegerContainer());
        if (hasWidthCurve (note, frame.widthSource) && w > 8.0f)
        {
            auto& path = m.path;
            WidthRibbon::build (note, frame.widthSource, x0, w, centreY, rowH, m.values, m.weights, path);
            g.setColour (at (juce::Colours::black, fill.alpha * 0.22f));
            g.fillPath (path, juce::AffineTransform::translation (2.5f, 2.5f));
            const auto box = path.getBounds();
            fill.fillShape (g, path, selected, { x0, rowTop, w, rowH }, box.getY(), box.getBottom());
            fill.tintShape (g, path);
        }
        else
        {
            const auto body = flatBodyOf (x0, w, rowTop, rowH);
            bool left = false, right = false;
            if (m.joins != nullptr)
            {
                const double tau = 2.0 / juce::jmax (1.0e-6, (double) geo.pixelsPerBeat());
                const double p = note.effectivePitch();
                right = m.joins->joinedRight (p, note.startBeat, note.endBeat(), tau);
                left = m.joins->joinedLeft (p, note.startBeat, note.endBeat(), tau);
            }
            FlatNoteBody { fill, m }.draw (g, body, selected, left, right, rowH);
        }
    }
    else if (crowdedNarrow)
    {
        // Among more notes than pixel columns, a curve a pixel or two wide shows only the keys it
        // covers; it has no room for a label, nor for base lines under its LFOs.
        const auto box = NarrowBentNote::area (note, geo, frame, x0, w, rowTop, rowH, m.narrowRanges.rangeOf (note, &note == m.sketchNote));
        ++m.narrowBoxesMeasured;
        if (&note == m.sketchNote)
            m.narrowMarks.add (&note, box);
        if (! box.isEmpty())
            fillNarrowBody (g, box, fill.solidColour (selected));
        return;
    }
    else
    {
        m.narrowBodies.flush (g);
        BentNotePainter { geo, m, drawnGrid() }.draw (g, fill, selected, x0, w, rowTop, rowH);
    }

    if (! frame.cleanView)
        drawLabel (g, note, x0, w, rowTop, rowH);
    if (! frame.playing)
        drawLfoBaseLines (g, note, x0, w, centreY);
}

void NotePainter::fillNarrowBody (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour) const
{
    if (m.narrowBodies.take (box, colour))
        return;
    m.narrowBodies.flush (g);
    g.setColour (colour);
    g.fillRect (box);
}

juce::String NotePainter::labelText (const model::NoteData& note) const
{
    const double base = note.effectivePitch();
    if (m.frame.edoGrid)
        return edoStepName (base, m.frame.edoDivisions);
    const int key = juce::jlimit (0, 127, (int) std::round (base));
    auto text = rowNameForPitch (key, c.state.scale, c.state.panels.customRows, spellingOf (c));
    const double dc = (base - key) * 100.0;
    if (std::abs (dc) >= 0.5)
    {
        const int rounded = (int) std::round (dc);
        text << (dc > 0.0 ? " +" : " ") << rounded << juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));
    }
    return text;
}

juce::String NotePainter::fittedLabel (const model::NoteData& note, const juce::Font& font, float room) const
{
    // A label cut at the note's end would read as another pitch ("E6 +2" for E6 +25 cents): one
    // that does not fit loses its cents, and one whose name alone does not fit is left out.
    auto label = labelText (note);
    if (font.getStringWidthFloat (label) <= room)
        return label;
    if (label.endsWith (juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"))))
        label = label.upToLastOccurrenceOf (" ", false, false);
    return font.getStringWidthFloat (label) <= room ? label : juce::String();
}

void NotePainter::drawLabel (juce::Graphics& g, const model::NoteData& note, float x0, float w, float rowTop,
                             float rowH) const
{
    const float s = m.frame.uiScalePercent / 100.0f;
    const float f = juce::jmin (13.0f, (rowH - 2.0f) / s);
    if (s * f < 7.0f)
        return;
    const float xl = juce::jmax (x0 + 8.0f, c.layout.grid.getX() + 2.0f);
    const float wPrime = note.pitchPoints.empty() ? w : w * (float) note.pitchPoints.front().time;
    const float right = juce::jmin (x0 + wPrime - 4.0f, x0 + w - 2.0f);
    const float room = right - xl;
    if (! (room > 18.0f * s))
        return;

    const auto colour = noteColourAt (note, 0.0, m.frame.colours);
    juce::Colour text = perceivedBrightness (colour) < 0.5f ? juce::Colour (0xfff1f5f9)
                                                           : m.frame.accent.darker (0.75f).darker (0.3f);
    text = at (text, note.ghosted ? 0.5f : 0.85f);
    g.setColour (text);
    const auto font = uikit::uiCondensedFontBold (f);
    g.setFont (font);
    const juce::Rectangle<int> box ((int) xl, (int) (rowTop + 1.0f), (int) juce::jmin (room, 1.0e6f), (int) (rowH - 2.0f));
    if (! g.clipRegionIntersects (box))
        return;
    const auto label = fittedLabel (note, font, (float) box.getWidth());
    if (label.isNotEmpty())
        g.drawText (label, box, juce::Justification::centredLeft, false);
}

void NotePainter::drawLfoBaseLines (juce::Graphics& g, const model::NoteData& note, float x0, float w, float centreY) const
{
    if (note.pitchLfos.empty())
        return;
    const auto& edit = c.state.curveEdit;
    const auto grid = c.layout.grid;
    const double base = note.effectivePitch();
    const auto colour = note.hasCustomColours ? juce::Colour (note.colourA) : m.frame.noteColour;
    auto& line = m.bandPath;
    for (int k = 0; k < (int) note.pitchLfos.size(); ++k)
    {
        if (edit.lfoDialogNoteId == note.id && edit.lfoDialogIndex == k)
            continue;
        const auto& lfo = note.pitchLfos[(size_t) k];
        const float xs = x0 + w * (float) lfo.startTime, xe = x0 + w * (float) lfo.endTime;
        if (xe < -50.0f || xs > (float) c.geometry.width() + 50.0f || ! (xe > xs))
            continue;
        // Sampled only where it can show (32 px beyond the grid at most), 2 px apart, capped.
        const float from = juce::jmax (xs, grid.getX() - 32.0f), to = juce::jmin (xe, grid.getRight() + 32.0f);
        if (! (to > from))
            continue;
        const int n = juce::jlimit (2, 2000, (int) ((to - from) * 0.5f));
        line.clear();
        for (int i = 0; i <= n; ++i)
        {
            const float x = from + (to - from) * (float) i / (float) n;
            const double t = lfo.startTime + (lfo.endTime - lfo.startTime) * (x - xs) / (xe - xs);
            const float y = centreY + c.geometry.semitonesToPixelsAt (base, model::evaluatePitchCurve (note.pitchPoints, t));
            if (i == 0)
                line.startNewSubPath (x, y);
            else
                line.lineTo (x, y);
        }
        g.setColour (colour.withAlpha ((juce::uint8) 76));
        g.strokePath (line, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void NotePainter::drawPitchHandles (juce::Graphics& g, const model::NoteData& note, bool selected) const
{
    if (note.pitchPoints.empty())
        return;
    const auto& state = c.state;
    const auto& sel = state.selection;
    const auto& edit = state.curveEdit;
    const auto& geo = c.geometry;
    const float x0 = geo.beatToX (note.startBeat);
    const float w = geo.pixelsPerBeat() * (float) note.lengthBeats;
    // Among more notes than pixel columns a note narrower than a point marker shows no markers:
    // handles hung from points that do not show would only pile up on the neighbours' (the
    // primary note's still show). Asked first: a crowd of a whole selected sketch is hundreds of
    // thousands of such notes, and the searches of the point selection below cost each of them
    // more than its whole narrow body.
    if (note.id != sel.primaryId
        && (isBuried (note) || PitchPointMarkers (c, m).metrics().hidesMarkersOf (w, state.look.pitchPointSize)))
        return;
    const auto ofNote = sel.points.ofNote (note.id);
    const bool hasSelectedPoint = ofNote.first != ofNote.second;
    if (! (selected || hasSelectedPoint))
        return;
    const int tool = state.tool.tool;
    if (edit.lfoDialogNoteId == note.id || edit.isDragEditing (note.id) || tool == toolSelect || tool == toolCut
        || tool == toolPerform || tool == toolCamera)
        return;
    // Handles hang from selected points and the active segment's ends only: a selected note with
    // neither has none, and none of its points is looked at.
    if (! hasSelectedPoint && sel.activeSegmentNote != note.id)
        return;

    const float rowH = geo.rowHeight();
    const double base = note.effectivePitch();
    const float centreY = geo.pitchToY (base) + rowH * 0.5f;
    const auto& segment = edit.segmentDrag;
    // Every fill builds its edge table over the whole clip: each handle is drawn inside a clip cut
    // down to its own line and diamond, and one wholly outside the clip is not drawn at all, so a
    // selection of thousands of bent notes costs what their handles' pixels cost.
    const auto clip = g.getClipBounds();
    constexpr float handleReach = handleDiamondRadius + 3.0f;
    // The handles a person works on (the primary note's, the active segment's) always show; any
    // other takes a place on the paint's budget, so a selection of thousands of notes whose points
    // lie on one another draws the few that show on each place, not one for each note.
    const bool budgeted = pile != nullptr && note.id != sel.primaryId;
    // A note partly under a pile shows the handles of the part that shows, as it shows its
    // markers: elsewhere they would hang from points that are not drawn.
    const auto shown = ! shownColumns.isEmpty() ? shownColumns : buried != nullptr ? buried->shownPartOf (&note) : juce::Range<float>();
    // The note's selected points, walked beside its points in order: a selection of a whole
    // sketch's points is a tree of hundreds of thousands, and asking it for each point of each
    // note in view was a search each.
    auto selectedPoint = ofNote.first;
    const int count = (int) note.pitchPoints.size();
    for (int i = 0; i < count; ++i)
    {
        const auto& p = note.pitchPoints[(size_t) i];
        while (selectedPoint != ofNote.second && selectedPoint->second < i)
            ++selectedPoint;
        const bool pointSelected = selectedPoint != ofNote.second && selectedPoint->second == i;
        const bool inHandle = p.handleInX != 0.0 || p.handleInY != 0.0;
        const bool outHandle = p.handleOutX != 0.0 || p.handleOutY != 0.0;
        if (! inHandle && ! outHandle)
            continue;
        const bool onActiveSegment = sel.activeSegmentNote == note.id
                                     && (i == sel.activeSegmentIndex || i == sel.activeSegmentIndex + 1);
        if (! (pointSelected || onActiveSegment))
            continue;
        if (segment.active && segment.noteId == note.id && (i == segment.first || i == segment.second))
            continue;
        const float px = x0 + w * (float) p.time;
        if (! shown.isEmpty() && (px < shown.getStart() || px > shown.getEnd()))
            continue;
        const juce::Point<float> point (px, centreY + geo.semitonesToPixelsAt (base, p.pitch));
        const auto handle = [&] (double hx, double hy) {
            const juce::Point<float> end (point.x + (float) hx * w, point.y - (float) hy * rowH);
            const auto reach = juce::Rectangle<float> (point, end).expanded (handleReach);
            if (! reach.isFinite() || ! reach.intersects (clip.toFloat()))
                return;
            if (budgeted && ! onActiveSegment && ! pile->takeHandle (end.x, end.y))
                return;
            // Over the narrow bodies taken so far, as it was over them when each was filled.
            m.narrowBodies.flush (g);
            juce::Graphics::ScopedSaveState own (g);
            g.reduceClipRegion (reach.getSmallestIntegerContainer());
            drawCurveSegment (g, point, end, juce::Colour (0x99f97316), 1.0f, p.broken, 1.0f);
            drawDiamond (g, end, handleDiamondRadius, juce::Colour (0xfff97316), 0.8f, 1.0f);
        };
        if (inHandle)
            handle (p.handleInX, p.handleInY);
        if (outHandle)
            handle (p.handleOutX, p.handleOutY);
    }
}
} // namespace glimmerkey::pianoroll
