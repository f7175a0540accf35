/*
 * Works out where the on-note LFO controls can be grabbed and records them as hit targets, plus
 * one LfoPlace per LFO for the painter. The rails come first, then each LFO of the notes in focus,
 * whose controls build on one another: the span y fixes the envelope line, and the line carries
 * the ticks, the speed handle and the envelope points. An open speed panel pushes the chip above
 * it and the handle below it. The digest adds up the inputs of that layout, so a value newly read
 * by the layout belongs in the digest as well.
 */
#include "pianoroll/paint/LfoControlsLayout.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/LfoBandGeometry.h"
#include "pianoroll/paint/LfoHandles.h"
#include "pianoroll/paint/LfoSpeedPanel.h"
#include "prefs/Preferences.h"

#include <cstdint>

namespace glimmerkey::pianoroll
{
namespace
{
// Used by the layout and by the digest, so that both see the same pen settings.
RibbonLook ribbonLookOf (const RollLayoutContext& c)
{
    const PitchGrid pitchGrid (c.state.grid, c.state.scale);
    const int source = c.preferences != nullptr ? juce::jlimit (0, 3, c.preferences->assignWidthSource) : 0;
    return { c.state.look.noteWidthFactor, pitchGrid.usesEdoGrid(), pitchGrid.step(), source };
}

// `from` stays -1 except for envelope points, which carry their own index in it.
void addOnNote (RollLayout& layout, const char* id, juce::Rectangle<float> bounds, int noteId, int index, int from = -1)
{
    HitTarget t;
    t.id = id;
    t.index = index;
    t.bounds = bounds;
    t.noteId = noteId;
    t.from = from;
    layout.addTarget (t);
}

/** One pull-up rail over the note's curve between points i and j (-1: the note's start or end);
    false when none is laid out there. */
bool layoutRail (const RollLayoutContext& c, RollLayout& layout, const model::NoteData& note, int i, int j, int railIndex)
{
    const auto& points = note.pitchPoints;
    // A missing left point means the note's start, a missing or out-of-range right point its end.
    const double a = i < 0 ? 0.0 : points[(std::size_t) i].time;
    const double b = j < 0 || j >= (int) points.size() ? 1.0 : points[(std::size_t) j].time;
    // Also turns away a run of a single point, where i equals j, and points that share one time.
    if (! (a < b))
        return false;
    // Any overlap with an LFO rules the rail out. The comparisons are strict, so an LFO ending at
    // 0.5 leaves room for a rail that starts there.
    for (const auto& lfo : note.pitchLfos)
        if (lfo.startTime < b && lfo.endTime > a)
            return false;
    const auto& geo = c.geometry;
    const NoteScreenPlace place (geo, note);
    // A rail too short to grab or off the roll is passed before its curve is sampled: a selection of
    // every point of a crowd asks this of hundreds of thousands of runs.
    const float C = place.xAt (a), B = place.xAt (b);
    if (B - C < 14.0f || B < (float) geo.keyboardWidth() || C > (float) geo.width())
        return false;
    // The rail is straight, so it has to clear the highest of 17 samples of the curve.
    float top = 1.0e9f;
    for (int k = 0; k <= 16; ++k)
    {
        const double t = a + (b - a) * k / 16.0;
        top = juce::jmin (top, place.centreY + geo.semitonesToPixelsAt (place.base, model::evaluatePitchCurve (points, t)));
    }
    const float r = geo.rowHeight();
    const float w0 = note.lineWidth < 0.0f ? c.state.look.noteWidthFactor : note.lineWidth;
    float half, gap;
    if (points.empty())
    {
        // A note without points is cleared by its row's height: a 24 px row gives a half height of
        // 10 and a gap of 10, so the rail lies 20 px above the note's centre.
        half = juce::jmax (r - 4.0f, 0.0f) * 0.5f;
        gap = juce::jlimit (10.0f, 18.0f, 0.3f * r);
    }
    else
    {
        // A bent note is cleared by its pen: a 24 px row and a width of 0.35 give 9 + 4.2 px,
        // which the 16 px minimum below then replaces.
        gap = juce::jmax (0.35f * r, 9.0f);
        half = juce::jmax (w0, 0.3f) * r * 0.5f;
    }
    const float t = top - juce::jmax (half + gap, 16.0f);
    // A rail that would start above the grid is dropped, not moved down onto the curve.
    if (t < layout.grid.getY())
        return false;
    HitTarget rail;
    rail.id = "lfoRail";
    rail.index = railIndex;
    // 8 px high around t, so the painter gets the line's y back as the centre of these bounds.
    rail.bounds = { C, t - 4.0f, B - C, 8.0f };
    rail.noteId = note.id;
    rail.from = i;
    rail.to = j;
    layout.addTarget (rail);
    return true;
}

// Offers rails over runs of selected points or, when no point is selected, over the one selected
// note.
void layoutRails (const RollLayoutContext& c, RollLayout& layout)
{
    const auto& state = c.state;
    const auto& lfo = state.lfo;
    // No rails while an envelope is edited, a rail is pressed or either preview slot is live.
    if (c.preferences == nullptr || ! c.preferences->showLfoGenesis || lfo.envelopeEdit.isSet() || lfo.pressedRail >= 0
        || lfo.preview[0].live || lfo.preview[1].live)
        return;
    const auto& notes = *c.notes;
    const auto& sel = state.selection;
    int railIndex = 0;
    if (! sel.points.empty())
    {
        int noteId = -1, runStart = -1, previous = -2;
        // Closes the current run and gives it a rail. A run whose last index is past the note's
        // points is passed, since a selection can name points the note no longer has.
        const auto finish = [&] {
            if (noteId < 0 || runStart < 0)
                return;
            if (const auto* n = notes.findById (noteId))
                if (! n->ghosted && previous < (int) n->pitchPoints.size())
                    railIndex += layoutRail (c, layout, *n, runStart, previous, railIndex) ? 1 : 0;
        };
        // Needs the entries ordered by note and then by index: points 1, 2, 3 and 6 of one note
        // make the runs 1 to 3 and 6 to 6, and only the first gets a rail.
        for (const auto& [id, index] : sel.points)
        {
            if (id != noteId || index != previous + 1)
            {
                finish();
                noteId = id;
                runStart = index;
            }
            previous = index;
        }
        // The last run has no following entry to close it.
        finish();
        // Selected points take precedence, even when none of their runs gave a rail.
        return;
    }
    if (sel.primaryId < 0 || sel.notes.size() >= 2)
        return;
    // A note without points gets a rail over its whole length, one with two points a rail between
    // them; with a single point layoutRail finds no width and adds nothing.
    if (const auto* n = notes.findById (sel.primaryId))
        if (! n->ghosted && n->pitchPoints.size() <= 2)
            layoutRail (c, layout, *n, n->pitchPoints.empty() ? -1 : 0,
                        n->pitchPoints.empty() ? -1 : (int) n->pitchPoints.size() - 1, railIndex);
}

/** The shape chip and, when the roll is wide enough, the phase button beside it. */
void layoutShapeChip (const RollLayoutContext& c, RollLayout& layout, const model::NoteData& note, int k,
                      const LfoPlace& place, const LfoSamples& line, juce::Rectangle<float> speedPanel)
{
    const auto& geo = c.geometry;
    const auto grid = layout.grid;
    const float K = (float) geo.keyboardWidth(), W = (float) geo.width();
    const float x0 = place.x0, x1 = place.x1;
    // The fallback for an LFO that is cut off at either side: above the band, but not above the
    // grid.
    float refX = (x0 + x1) * 0.5f, refY = juce::jmax (place.bandTop - 32.0f, grid.getY() + 1.0f);
    if (x0 >= K + 16.0f && x1 <= W - 16.0f)
    {
        refX = juce::jlimit (K + 16.0f, W - 16.0f, (x0 + x1) * 0.5f);
        // Starts from the top of the 30 px speed handle, so that the chip stands over it.
        refY = lfoLineYAt (line, x0, x1, refX) - 30.0f;
    }
    // An open panel overrides both positions, and the chip goes above it.
    if (! speedPanel.isEmpty())
    {
        refX = speedPanel.getCentreX();
        refY = speedPanel.getY();
    }
    // The chip is never wider than the LFO, and an LFO of 6 px or less gets none.
    const float m = juce::jmin (56.0f, x1 - x0);
    if (! (m > 6.0f))
        return;
    float top = refY - 26.0f;
    // Keeps the chip's bottom 4 px above the span's y: with a span y of 100, a top of 84 becomes
    // 76.
    if (top + 20.0f > place.spanY - 4.0f)
        top = place.spanY - 4.0f - 20.0f;
    // Applied last, so near the top of the roll staying on the grid wins over the distance to the
    // curve.
    top = juce::jmax (top, grid.getY() + 2.0f);
    // The right limit is applied after the left one and wins when the roll is too narrow for both.
    const float left = juce::jmin (juce::jmax (refX - m * 0.5f, K + 4.0f), W - m - 4.0f);
    if (! (left + m > K + 2.0f && left < W - 2.0f))
        return;
    const juce::Rectangle<float> chip (left, top, m, 20.0f);
    addOnNote (layout, "lfoShapeChip", chip, note.id, k);
    // Needs 4 px of gap, 20 px of button and 2 px of margin to the right of the chip.
    if (W > chip.getRight() + 4.0f + 20.0f + 2.0f)
        addOnNote (layout, "lfoPhase", { chip.getRight() + 4.0f, top, 20.0f, 20.0f }, note.id, k);
}

// Lays out one LFO from the curve outwards. The span y has to be final before the place is stored
// and the envelope line is computed, since the targets below hang from that line.
void layoutOneLfo (const RollLayoutContext& c, RollLayout& layout, const model::NoteData& note, int k,
                   const RibbonLook& look)
{
    const auto& lfo = note.pitchLfos[(std::size_t) k];
    const auto& state = c.state.lfo;
    const auto& geo = c.geometry;
    const auto grid = layout.grid;
    const float K = (float) geo.keyboardWidth(), W = (float) geo.width();
    LfoAnchor anchor;
    // Without generated points there is no place either, so the painter passes this LFO too.
    if (! lfoDepthAnchor (geo, note, k, anchor))
        return;
    const bool editing = state.envelopeEdit.is (note.id, k);
    const bool dragged = state.dragged.is (note.id, k);
    const auto& curve = lfoCurveOf (state, note);
    const NoteScreenPlace screen (geo, note);

    LfoPlace place;
    place.noteId = note.id;
    place.index = k;
    place.x0 = screen.xAt (lfo.startTime);
    place.x1 = screen.xAt (lfo.endTime);
    // The controls hang from the top of the curve as the notes pass draws it over the LFO (the
    // same pen), else from just under the anchor.
    float curveTop = 0.0f;
    if (! note.pitchPoints.empty()
        && lfoCurveTop (ribbonOnRow (note, geo, geo.pitchToY (note.effectivePitch()), geo.rowHeight(), look), lfo, curveTop))
        place.spanY = curveTop;
    else
        place.spanY = anchor.y - geo.rowHeight() * (note.lineWidth < 0.0f ? look.noteThickness : note.lineWidth) * 0.5f;
    place.bandTop = place.spanY;
    // The band needs its anchor in view as well as an edit or a drag of this very LFO; the panel,
    // the chip and the envelope points depend on it.
    place.bandShown = anchor.x >= K - 1.0f && anchor.x <= W && anchor.y >= grid.getY() && (editing || dragged);
    if (place.bandShown)
    {
        place.bandTop = lfoDepthBand (geo, note, lfo, curve).top;
        // Only ever raises the span's y, which lifts the envelope line to the band's top edge.
        place.spanY = juce::jmin (place.spanY, place.bandTop);
    }
    // Stores a copy, so later changes to `place` would not reach the painter.
    layout.lfos.push_back (place);
    const float x0 = place.x0, x1 = place.x1;
    const auto line = lfoEnvelopeLine (geo, note, lfo, curve, place.spanY);

    // Stays empty unless the panel is open, which the chip and the speed handle test for.
    juce::Rectangle<float> speedPanel;
    if (place.bandShown)
    {
        if (state.speedPanel.is (note.id, k))
        {
            speedPanel = lfoSpeedPanelBounds (x0, x1, place.bandTop, grid.getY());
            addOnNote (layout, "lfoSpeedPanel", speedPanel, note.id, k);
            const auto locks = lfoLockButtons (speedPanel, x0, x1, K, W);
            if (! locks.start.isEmpty())
                addOnNote (layout, "lfoLockStart", locks.start, note.id, k);
            if (! locks.end.isEmpty())
                addOnNote (layout, "lfoLockEnd", locks.end, note.id, k);
        }
        layoutShapeChip (c, layout, note, k, place, line, speedPanel);
    }

    // The envelope line's end ticks of the LFO in envelope edit.
    if (editing && lfoEnvelopeLineShown (c.state, note, k))
    {
        const bool glowing = (dragged && state.dragPart != 2) || state.envelopeGlowNoteId == note.id;
        const float gw = glowing ? 2.4f : 1.6f;
        // Ends, stroke width and inset repeat those in drawOneLfo; if they differ, the ticks are
        // drawn beside their targets.
        const float from = juce::jmax (K + 2.0f, x0), to = juce::jmin (W - 2.0f, x1);
        if (to - from > 2.0f)
        {
            const float a = from + gw * 0.5f, b = to - gw * 0.5f;
            // At least 8 px to grab, though the drawn tick may be only 6 px long.
            const float aLength = juce::jmax (8.0f, lfoEndTickLength (lfo, line, x0, x1, a, false));
            const float bLength = juce::jmax (8.0f, lfoEndTickLength (lfo, line, x0, x1, b, true));
            addOnNote (layout, "lfoTickStart", { a - 4.0f, lfoLineYAt (line, x0, x1, a), 8.0f, aLength }, note.id, k);
            addOnNote (layout, "lfoTickEnd", { b - 4.0f, lfoLineYAt (line, x0, x1, b), 8.0f, bLength }, note.id, k);
        }
    }

    // The speed handle: a bar 30 px high standing on the envelope line, kept below an open panel.
    if (x1 >= K + 16.0f && x0 <= W - 16.0f)
    {
        // The middle of the LFO, held 16 px inside the roll so that a partly scrolled LFO keeps a
        // reachable handle.
        const float h = juce::jlimit (K + 16.0f, W - 16.0f, (x0 + x1) * 0.5f);
        float bottom = lfoLineYAt (line, x0, x1, h), top = bottom - 30.0f;
        if (! speedPanel.isEmpty() && top < speedPanel.getBottom() + 4.0f)
        {
            // With the panel's bottom at 100 and the line at 120, the top moves from 90 to 104 and
            // the bottom to 130, so the handle keeps 26 px and reaches below the line.
            top = juce::jmin (speedPanel.getBottom() + 4.0f, bottom - 8.0f);
            bottom = juce::jmax (top + 26.0f, bottom);
        }
        addOnNote (layout, "lfoSpeedHandle", { h - 5.0f, top, 10.0f, bottom - top }, note.id, k);
    }

    // The depth envelope's points of the LFO being edited.
    if (editing && place.bandShown)
        for (int i = 0; i < (int) lfo.depthPoints.size(); ++i)
        {
            // Envelope times are fractions of the LFO's span: 0.5 in a span of 0.2 to 0.6 is 0.4
            // of the note.
            const double time = lfo.startTime + (lfo.endTime - lfo.startTime) * lfo.depthPoints[(std::size_t) i].time;
            const float x = screen.xAt (time);
            addOnNote (layout, "lfoEnvelopePoint",
                       juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ x, lfoLineYAt (line, x0, x1, x) }), note.id, k, i);
        }
}

bool isInFocus (const RollState& state, const model::NoteData& n)
{
    return ! n.ghosted && ! n.pitchLfos.empty()
           && (state.lfo.envelopeEdit.noteId == n.id || state.selection.primaryId == n.id || state.selection.notes.contains (n.id));
}

void digestPoints (LayoutDigest& d, const std::vector<model::PitchPoint>& points)
{
    // The count comes first so that points of neighbouring lists cannot be taken for one another.
    d.add ((std::uint64_t) points.size());
    for (const auto& p : points)
    {
        d.add (p.time);
        d.add (p.pitch);
        d.add (p.handleInX);
        d.add (p.handleInY);
        d.add (p.handleOutX);
        d.add (p.handleOutY);
    }
}
} // namespace

void layoutLfoControls (const RollLayoutContext& c, RollLayout& layout)
{
    // The digest has its own null checks, as it also runs for a context without notes.
    if (c.notes == nullptr || ! c.geometry.hasGrid() || layout.grid.isEmpty())
        return;
    layoutRails (c, layout);
    const auto& state = c.state;
    const auto look = ribbonLookOf (c);
    // Each note once: the note whose envelope is edited and the primary note come first, then the
    // rest of the selection (whose ids are each there once), passing those two.
    const int edited = state.lfo.envelopeEdit.noteId, primary = state.selection.primaryId;
    const auto one = [&] (int id) {
        // An id with no note behind it, such as one left over in the selection, is passed here.
        const auto* n = c.notes->findById (id);
        if (n == nullptr || ! isInFocus (state, *n))
            return;
        for (int k = 0; k < (int) n->pitchLfos.size(); ++k)
            layoutOneLfo (c, layout, *n, k, look);
    };
    one (edited);
    if (primary != edited)
        one (primary);
    // A large selection without LFOs (a free transform of thousands of notes) is not walked.
    if (c.notes->pitchLfoNoteCount() > 0)
        for (const int id : state.selection.notes)
            if (id != edited && id != primary)
                one (id);
}

void digestLfoControlInputs (const RollLayoutContext& c, LayoutDigest& d)
{
    d.add (c.notesVersion);
    // Two note collections can have the same version number; the address tells them apart.
    d.add ((std::uint64_t) reinterpret_cast<std::uintptr_t> (c.notes));
    const auto& state = c.state;
    const auto& lfo = state.lfo;
    for (const auto* ref : { &lfo.envelopeEdit, &lfo.dragged, &lfo.speedPanel })
    {
        d.add (ref->noteId);
        d.add (ref->index);
    }
    d.add (lfo.dragPart);
    d.add (lfo.envelopeGlowNoteId);
    // A pressed rail hides the rails. The hovered one is not added, as it changes only how a rail
    // is drawn.
    d.add (lfo.pressedRail);
    for (const auto& slot : lfo.preview)
    {
        d.add (slot.live);
        d.add (slot.noteId);
        digestPoints (d, slot.pitchPoints);
    }
    const auto& sel = state.selection;
    d.add (sel.primaryId);
    // The rails depend on the number of selected notes even when no note has an LFO and the stamp
    // below is left out.
    d.add ((std::uint64_t) sel.notes.size());
    // Which notes and points are selected, by the sets' change stamps: the layout is asked for
    // many times a frame, and a whole-sketch selection holds hundreds of thousands of entries.
    // Which notes are selected matters only to notes with LFOs (the notes' version covers those).
    if (c.notes != nullptr && c.notes->pitchLfoNoteCount() > 0)
        d.add (sel.notes.changeStamp());
    d.add ((std::uint64_t) sel.points.size());
    d.add (sel.points.changeStamp());
    const auto look = ribbonLookOf (c);
    d.add (look.noteThickness);
    d.add (look.edoGrid);
    d.add (look.pitchStep);
    d.add (look.widthSource);
    // Missing preferences count the same as the setting being off, since neither lays out rails.
    d.add (c.preferences != nullptr && c.preferences->showLfoGenesis);
}
} // namespace glimmerkey::pianoroll
