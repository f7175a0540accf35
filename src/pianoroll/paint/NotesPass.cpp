#include "pianoroll/paint/NotesPass.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/BentNoteReach.h"
#include "pianoroll/paint/BuriedNotes.h"
#include "pianoroll/paint/ChopRangeBudget.h"
#include "pianoroll/paint/HoldRing.h"
#include "pianoroll/paint/NarrowBentNote.h"
#include "pianoroll/paint/NoteFill.h"
#include "pianoroll/paint/NoteOutlinePath.h"
#include "pianoroll/paint/NotePainter.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/PileBudget.h"
#include "pianoroll/paint/PitchPointMarkers.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "processor/LiveRecordDisplay.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
using Note = model::NoteData;

/** How far outside the grid a note still counts as in view: its halo, outline and markers reach in. */
constexpr float viewMarginPx = 64.0f;
/** The dashes of a chopped note's range along its curve. */
constexpr float chopRangeDashPx = 4.0f;
/** How far from a note's outline its stacked-copy marks reach: the kept note's 2.2 px strokes
    with their mitred corners, and the smoothing, with room to spare. */
constexpr float markReachPx = 8.0f;

bool hasOwnLfoPoints (const Note& n)
{
    for (const auto& lfo : n.pitchLfos)
        if (! lfo.generatedPoints.empty())
            return true;
    return false;
}

/** A crowded view's base-line dashes on each pixel of its rows: a row's dashes are left out where
    every pixel they cover already holds `perPixel` of them. Kept in the paint memory's cells. */
class DashBudget
{
public:
    static constexpr std::uint8_t perPixel = 4;

    DashBudget (std::vector<std::uint8_t>& counts, juce::Rectangle<float> over) : cells (counts)
    {
        left = (int) std::floor (over.getX());
        top = (int) std::floor (over.getY()) - 1;
        columns = juce::jmax (0, (int) std::ceil (over.getRight()) - left + 1);
        rows = juce::jmax (0, (int) std::ceil (over.getBottom()) - top + 2);
        if ((std::int64_t) columns * rows > 16 * 1024 * 1024)
            columns = rows = 0;
        cells.assign ((std::size_t) columns * (std::size_t) rows, 0);
    }

    /** Room for a dash a pixel tall on the row from y, across [x0, x1): false when each pixel of
        it already holds `perPixel` dashes. */
    bool take (float y, float x0, float x1)
    {
        const int row = (int) y - top;
        if (row < 0 || row >= rows)
            return true;
        const int from = juce::jmax (0, (int) std::floor (x0) - left), to = juce::jmin (columns, (int) std::ceil (x1) - left);
        auto* counts = cells.data() + (std::size_t) row * (std::size_t) columns;
        bool room = false;
        for (int i = from; i < to; ++i)
            if (counts[i] < perPixel)
            {
                ++counts[i];
                room = true;
            }
        return room || from >= to;
    }

private:
    std::vector<std::uint8_t>& cells;
    int left = 0, top = 0, columns = 0, rows = 0;
};

void drawBaselines (const RollPaintContext& c, RollPaintMemory& m, const BuriedNotes& buried)
{
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    const float r = geo.rowHeight();
    // A dash is a pixel tall: one on a row outside the clip changes nothing.
    const auto clip = c.g.getClipBounds().toFloat();
    // Among more notes than pixel columns, the dashes of a row's notes lie on one another by the
    // thousand (a long note has one every 8 px): a dash is left out where each pixel it covers
    // already holds a few, whose colour is then within a level or two of solid, so a row costs
    // what its pixels cost, not what its notes do.
    std::optional<DashBudget> crowd;
    if (m.crowdedIn (grid))
        crowd.emplace (m.baselineCells, clip);
    c.g.setColour (at (juce::Colour (0xff334155), 0.65f));
    for (const auto* note : m.inView)
    {
        const auto& n = *note;
        if (n.ghosted || n.pitchPoints.empty())
            continue;
        const float y = std::floor (geo.pitchToY (n.effectivePitch()) + r * 0.5f);
        if (y + 1.0f < clip.getY() || y > clip.getBottom() || buried.contains (note))
            continue;
        const float x0 = geo.beatToX (n.startBeat);
        const float w = (float) n.lengthBeats * geo.pixelsPerBeat();
        if (x0 + w < grid.getX() || x0 > grid.getRight())
            continue;
        const float end = x0 + w, limit = juce::jmin (end, grid.getRight());
        float x = x0 + w * (float) n.pitchPoints.front().time;
        if (x < grid.getX())
            x += std::ceil ((grid.getX() - x) / 8.0f) * 8.0f;
        for (; x < limit; x += 8.0f)
        {
            const float dash = juce::jmin (4.0f, limit - x);
            if (crowd && ! crowd->take (y, x, x + dash))
                continue;
            c.g.fillRect (juce::Rectangle<float> (x, y, dash, 1.0f));
        }
    }
}

/** Whether the notes the frame draws, cut to the grid, are wider together than
    BuriedNotes::keptOnTop times the grid on every row in view (asked only of a view of fewer
    notes than columns). Notes on rows far from the clip are not drawn and do not count. */
bool piledDeeperThanThePileTop (const RollPaintContext& c, const std::vector<const Note*>& unselected,
                                const std::vector<const Note*>& selected)
{
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    const double limit = (double) BuriedNotes::keptOnTop * grid.getWidth() * juce::jmax (1.0f, geo.visibleRowCount());
    double widths = 0.0;
    for (const auto* list : { &unselected, &selected })
        for (const auto* n : *list)
        {
            const float x0 = juce::jmax (grid.getX(), geo.beatToX (n->startBeat));
            const float x1 = juce::jmin (grid.getRight(), geo.beatToX (n->startBeat) + (float) n->lengthBeats * geo.pixelsPerBeat());
            if (x1 > x0 && (widths += (double) (x1 - x0)) > limit)
                return true;
        }
    return false;
}

bool inPitchWheelMode (const RollPaintContext& c)
{
    return c.processor != nullptr && processor::settingsFacet (c.processor)->processorSettings().midiOutputMode.load() == 1;
}

/** Room for a note's stacked-copy mark on the pile's budget: a pile of copies that differ (a
    staircase held at one start) marks its top few, which cover the rest. */
bool takePileRoom (const RollPaintContext& c, RollPaintMemory& m, const Note& n, bool outline)
{
    const auto& geo = c.geometry;
    const auto reach = m.narrowRanges.rangeOf (n, true);
    const juce::Range<int> keys ((int) std::round (reach.getStart()), (int) std::round (reach.getEnd()));
    const float x0 = geo.beatToX (n.startBeat);
    return m.pile.takeSpan (geo.pitchToY (n.effectivePitch()), keys, x0, x0 + geo.pixelsPerBeat() * (float) n.lengthBeats, outline);
}

void drawDuplicateMarks (const RollPaintContext& c, RollPaintMemory& m, const BuriedNotes& buried,
                         const std::vector<const Note*>& list)
{
    const auto& g = c.g;
    const bool crowded = m.crowdedIn (c.layout.grid);
    const auto drawNarrowMark = [&] (juce::Rectangle<float> box, bool duplicate) {
        if (duplicate)
        {
            c.g.setColour (at (juce::Colours::black, 0.42f * 0.42f));
            c.g.fillRect (box);
            return;
        }
        c.g.setColour (at (juce::Colours::black, 0.7f));
        c.g.fillRect (box.expanded (1.1f, 0.0f));
        c.g.setColour (at (juce::Colours::white, 0.55f));
        c.g.fillRect (box.expanded (0.45f, 0.0f));
    };
    for (const auto* n : list)
    {
        // A narrow body drawn this frame left its box (and its note's id): the mark reads nothing
        // more of the note. Its body was drawn, so it is not buried, and it is as narrow as a
        // mark's own test below asks.
        if (const auto* body = crowded ? m.narrowMarks.take (n) : nullptr)
        {
            const bool duplicate = m.duplicateIds.contains (body->id);
            if (! duplicate && ! m.keptIds.contains (body->id))
                continue;
            if (! body->box.isEmpty())
            {
                drawNarrowMark (body->box, duplicate);
                continue;
            }
            drawNarrowMark ({ c.geometry.beatToX (n->startBeat), c.geometry.pitchToY (n->effectivePitch()),
                              c.geometry.pixelsPerBeat() * (float) n->lengthBeats, c.geometry.rowHeight() },
                            duplicate);
            continue;
        }
        const bool duplicate = m.duplicateIds.contains (n->id);
        const bool kept = ! duplicate && m.keptIds.contains (n->id);
        // The top notes of a pile show its marks; the ones under them would only darken theirs.
        if ((! duplicate && ! kept) || buried.contains (n))
            continue;
        const float w = c.geometry.pixelsPerBeat() * (float) n->lengthBeats;
        const float x = c.geometry.beatToX (n->startBeat);
        const float rowTop = c.geometry.pitchToY (n->effectivePitch());
        const float rowH = c.geometry.rowHeight();
        // Among more notes than pixel columns, a mark over a note a pixel or two wide shows only
        // its shade over what the note shows (its row, or the keys its curve covers): the hatch's
        // share of it (1.5 px lines 5 px apart across the diagonal), or the outline's two strokes,
        // whose sides cover the whole width of a box that narrow (their ends add nothing above or
        // below it). No outline is stroked for it.
        if (crowded && w < NarrowBentNote::maxWidth)
        {
            // The note's curve range as its narrow body found it (kept per note of the sketch).
            auto box = NarrowBentNote::area (*n, c.geometry, m.frame, x, w, rowTop, rowH, m.narrowRanges.rangeOf (*n, true));
            ++m.narrowBoxesMeasured;
            if (box.isEmpty())
                box = { x, rowTop, w, rowH };
            drawNarrowMark (box, duplicate);
            continue;
        }
        // A long bent note of a crowd that shows only a sliver from under the notes of its row has
        // its body drawn as a narrow note's over that sliver: its mark is that sliver's shade too.
        // Hundreds of thousands of long copies cross a zoomed-out view, each showing a few columns
        // while its end reaches columns no note before it did, and stroking each one's outline or
        // clipping to it (a path of its whole curve, for a few pixels that show) cost seconds a
        // frame.
        if (crowded && ! n->chopOn && ! n->pitchPoints.empty())
        {
            const auto part = buried.shownPartOf (n);
            if (! part.isEmpty() && part.getLength() <= NarrowBentNote::maxShownSliver)
            {
                const auto grid = c.layout.grid;
                const auto shown = part.getIntersectionWith ({ grid.getX() - 2.0f, grid.getRight() + 2.0f });
                const NoteFill fill { *n, m.frame, 1.0f };
                const auto box = NarrowBentNote::partArea (fill, c.geometry, x, w, rowTop, rowH, shown);
                if (! box.isEmpty() && takePileRoom (c, m, *n, ! duplicate))
                    drawNarrowMark (box, duplicate);
                continue;
            }
        }
        if (! takePileRoom (c, m, *n, ! duplicate))
            continue;
        // A note of a pile that shows only part of itself from under the top notes of its row
        // marks that part: elsewhere its marks would lie on theirs.
        const auto shown = buried.shownPartOf (n);
        // Of such a note only the outline over that part (and as far beyond it as a stroke of it
        // reaches in) is built, stroked and clipped to: a crowd of long notes each showing a few
        // dozen columns built and stroked each whole curve, 0.7 s a frame. The hatch keeps its
        // lines where the whole outline puts them.
        const auto outline = shown.isEmpty() ? noteOutlinePath (*n, c.geometry, m.frame.noteThickness)
                                             : noteOutlinePathOver (*n, c.geometry, m.frame.noteThickness, shown, markReachPx);
        const auto b = shown.isEmpty() ? outline.getBounds() : noteOutlineBounds (*n, c.geometry, m.frame.noteThickness);
        // Each fill and stroke builds its edge table over the whole clip, which in a full repaint
        // is as tall as the roll: the marks are drawn with the clip first cut to the note's box
        // (grown by the widest stroke and the smoothing), so they cost what their own pixels cost.
        const auto cutTo = [&] (juce::Rectangle<float> box) {
            if (! shown.isEmpty())
                box = box.getIntersection (box.withLeft (shown.getStart()).withRight (shown.getEnd()));
            return ! box.isEmpty() && c.g.reduceClipRegion (box.getSmallestIntegerContainer());
        };
        if (duplicate)
        {
            juce::Graphics::ScopedSaveState save (c.g);
            if (! cutTo (b.expanded (1.0f)))
                continue;
            c.g.reduceClipRegion (outline);
            const float h = b.getHeight();
            // Only the lines that cross the clip: a long note's hatch is as many lines as the
            // note is wide, and the clip may hold a few pixels of it.
            const auto clip = c.g.getClipBounds().toFloat();
            // (Stepped as the drawn lines are, so each falls where it always has.)
            float x = b.getX() - h;
            while (x + h < clip.getX() - 2.0f && x < b.getRight())
                x += 5.0f;
            c.g.setColour (at (juce::Colours::black, 0.42f));
            for (; x < b.getRight() && x <= clip.getRight() + 2.0f; x += 5.0f)
                c.g.drawLine (x, b.getBottom(), x + h, b.getY(), 1.5f);
            continue;
        }
        {
            juce::Graphics::ScopedSaveState save (c.g);
            if (cutTo (b.expanded (2.2f + 2.0f)))
            {
                c.g.setColour (at (juce::Colours::black, 0.7f));
                c.g.strokePath (outline, juce::PathStrokeType (2.2f));
                c.g.setColour (at (juce::Colours::white, 0.55f));
                c.g.strokePath (outline, juce::PathStrokeType (0.9f));
            }
        }
        // The colour the last kept note's outline leaves set, as it always has.
        c.g.setColour (at (juce::Colours::white, 0.55f));
    }
    juce::ignoreUnused (g);
}

void drawEquationPreview (const RollPaintContext& c, const RollPaintMemory& m)
{
    for (const auto& n : c.state.overlays.equationPreview)
    {
        const auto outline = noteOutlinePath (n, c.geometry, m.frame.noteThickness);
        c.g.setColour (juce::Colour (0x22c55e).withAlpha ((juce::uint8) 0x38));
        c.g.fillPath (outline);
        c.g.setColour (juce::Colour (0x22c55e).withAlpha ((juce::uint8) 0xe6));
        strokeDashed (c.g, outline, 4.0f, 3.0f, 1.2f);
    }
}

void drawSoloedNotes (const RollPaintContext& c, const NotePainter& painter, const std::vector<const Note*>& soloed)
{
    const auto& geo = c.geometry;
    const float r = geo.rowHeight();
    for (const auto* n : soloed)
    {
        const float x0 = geo.beatToX (n->startBeat);
        const float w = (float) n->lengthBeats * geo.pixelsPerBeat();
        const float y = geo.pitchToY (n->effectivePitch());
        for (int k = 4; k >= 1; --k)
        {
            const float e = 3.0f * (float) k;
            c.g.setColour (at (juce::Colour (0xfffacc15), (float) (4 - k) * 0.04f + 0.08f));
            c.g.fillRoundedRectangle (x0 - e, y - e, w + 2.0f * e, r + 2.0f * e, e + 4.0f);
        }
        painter.drawNote (c.g, *n, c.state.selection.isSelected (n->id));
        c.g.setColour (at (juce::Colour (0xfffacc15), 0.9f));
        c.g.drawRoundedRectangle (x0 - 1.0f, y - 1.0f, w + 2.0f, r + 2.0f, 4.0f, 1.5f);
    }
}

/** Where a note's end handle lies and how it shows. */
struct EndHandlePlace
{
    float left = 0.0f, top = 0.0f, size = 0.0f;
    bool active = false;
};

void drawEndHandles (const RollPaintContext& c, RollPaintMemory& m, const BuriedNotes& buried)
{
    const auto& sel = c.state.selection;
    if (sel.primaryId < 0)
        return;
    const auto& geo = c.geometry;
    const float r = geo.rowHeight();
    const auto& endDrag = c.state.curveEdit.noteEndDrag;
    const auto clip = c.g.getClipBounds().toFloat();
    // Crowded as the markers are: a handle beside a note narrower than itself would only cover
    // its neighbours' (the primary note and an active handle still show).
    const bool crowded = m.crowdedIn (c.layout.grid);
    const float plainSize = juce::jmin (r + 2.0f, 24.0f);
    const auto place = [&] (const model::NoteData* n, EndHandlePlace& where) {
        if (n == nullptr || (n->pitchPoints.empty() && ! hasOwnLfoPoints (*n)))
            return false;
        const int id = n->id;
        const double base = n->effectivePitch();
        const float s = plainSize;
        const float left = geo.beatToX (n->endBeat()) + 12.0f;
        if (left - 2.0f > clip.getRight() || left + s + 2.0f < clip.getX())
            return false;
        const bool active = c.state.hover.hoveredEndHandle == id
                            || (endDrag.active && endDrag.noteId == id && endDrag.endFollowsPointer);
        if (! active && id != sel.primaryId && ((crowded && (float) n->lengthBeats * geo.pixelsPerBeat() < s) || buried.contains (n)))
            return false;
        where = { left, geo.pitchToY (base) + r * 0.5f + geo.semitonesToPixelsAt (base, n->pitchAt (n->endBeat())) - s * 0.5f, s, active };
        return true;
    };
    const auto draw = [&] (const model::NoteData* n, EndHandlePlace where) {
        float s = where.size, left = where.left, top = where.top;
        auto colour = n->hasPointColour ? juce::Colour (n->pointColour) : noteColourAt (*n, 0.5, m.frame.colours);
        float l = 0.45f;
        if (where.active)
        {
            left -= s * 0.05f;
            top -= s * 0.05f;
            s *= 1.1f;
            l = 1.0f;
            colour = lighten (colour, 0.7142857f);
        }
        const auto edge = darken (colour, 2.0f / 3.0f);
        const float u = s / 32.0f;
        juce::Path arrow;
        arrow.startNewSubPath (left + 11.0f * u, top + 5.0f * u);
        arrow.lineTo (left + 21.0f * u, top + 15.0f * u);
        arrow.lineTo (left + 11.0f * u, top + 26.0f * u);
        arrow.lineTo (left + 16.0f * u, top + 15.0f * u);
        arrow.closeSubPath();
        auto& g = c.g;
        // Every fill builds its edge table over the whole clip, as tall as the roll in a full
        // repaint: the handle's six are cut to its arrow, its shadow and its edge (a few pixels
        // past them all), so a crowd of thousands of handles costs what their pixels cost.
        {
            const juce::Graphics::ScopedSaveState own (g);
            if (g.reduceClipRegion (arrow.getBounds().expanded (4.0f).getSmallestIntegerContainer()))
            {
                g.setColour (at (juce::Colours::black, 0.35f * l));
                g.fillPath (arrow, juce::AffineTransform::translation (1.0f, 1.5f));
                g.setColour (at (colour, l));
                g.fillPath (arrow);
                g.setColour (at (edge, l));
                g.strokePath (arrow, juce::PathStrokeType (1.0f));
                g.setColour (at (juce::Colours::white, 0.25f * l));
                g.fillPath (arrow, juce::AffineTransform::translation (-0.5f, -0.8f));
                g.setColour (at (colour, l));
                g.fillPath (arrow);
                g.setColour (at (edge, 0.7f * l));
                g.strokePath (arrow, juce::PathStrokeType (0.8f));
            }
        }
        // The colour the last handle leaves set, as drawing it without a cut clip did.
        g.setColour (at (edge, 0.7f * l));
    };
    auto& pending = m.endHandleNotes;
    pending.clear();
    const auto one = [&] (const model::NoteData* n) {
        EndHandlePlace where;
        if (! place (n, where))
            return;
        if (crowded)
            pending.push_back (n);
        else
            draw (n, where);
    };
    if (! sel.notes.contains (sel.primaryId))
        one (c.notes.findById (sel.primaryId));
    // The handles lie beside the notes in view (their margin covers the handle's offset), so the
    // view is walked, never the whole selection, and a note is looked up in the selection only
    // once its handle can show: in a crowded view of a big selection that is a few of them, not
    // every one. A selection no larger than the view shows its handles in the order of its ids.
    EndHandlePlace unused;
    if (sel.notes.size() > m.inView.size())
    {
        for (const auto* n : m.inView)
            if (place (n, unused) && sel.notes.contains (n->id))
                one (n);
    }
    else
    {
        std::vector<const model::NoteData*> shown;
        for (const auto* n : m.inView)
            if (place (n, unused) && sel.notes.contains (n->id) && c.notes.findById (n->id) == n)
                shown.push_back (n);
        std::sort (shown.begin(), shown.end(), [] (const model::NoteData* a, const model::NoteData* b) { return a->id < b->id; });
        for (const auto* n : shown)
            one (n);
    }
    if (! crowded)
        return;

    // Among more notes than pixel columns, the handles of a pile's ends lie on one another by the
    // thousand, each taking its grab from the ones under it: a box of the handle's size shows the
    // top one of those whose corner lies in it (the one a pointer there takes), found from the
    // last drawn down, so their number is bounded by the boxes of the view, not by the notes.
    const float cell = juce::jmax (4.0f, plainSize);
    const int columns = (int) std::ceil (clip.getWidth() / cell) + 3, rows = (int) std::ceil (clip.getHeight() / cell) + 3;
    auto& taken = m.endHandleCells;
    taken.assign ((std::size_t) columns * (std::size_t) rows, 0);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
    {
        EndHandlePlace where;
        place (*it, where);
        if (where.active || (*it)->id == sel.primaryId)
            continue;
        // Wholly above or below the clip: it draws nothing.
        if (where.top > clip.getBottom() + 2.0f || where.top + where.size + 2.0f < clip.getY())
        {
            *it = nullptr;
            continue;
        }
        const int cx = juce::jlimit (0, columns - 1, 1 + (int) std::floor ((where.left - clip.getX()) / cell));
        const int cy = juce::jlimit (0, rows - 1, 1 + (int) std::floor ((where.top - clip.getY()) / cell));
        auto& mark = taken[(std::size_t) cy * (std::size_t) columns + (std::size_t) cx];
        if (mark != 0)
            *it = nullptr;
        mark = 1;
    }
    for (const auto* n : pending)
        if (EndHandlePlace where; n != nullptr && place (n, where))
            draw (n, where);
}

void drawQuantizeGhosts (const RollPaintContext& c, const RollPaintMemory& m)
{
    const auto& ov = c.state.overlays;
    if (! ov.quantizeOpen || ov.quantizeOriginal.empty())
        return;
    const auto& geo = c.geometry;
    const float r = geo.rowHeight();
    c.g.setColour (m.frame.accent.withAlpha ((juce::uint8) 76));
    for (const auto& copy : ov.quantizeOriginal)
    {
        const auto* now = c.notes.findById (copy.id);
        if (now != nullptr && std::abs (now->startBeat - copy.startBeat) < 1.0e-6
            && std::abs (now->lengthBeats - copy.lengthBeats) < 1.0e-6)
            continue;
        c.g.drawRoundedRectangle (geo.beatToX (copy.startBeat), geo.pitchToY (copy.effectivePitch()) + 1.0f,
                                  (float) copy.lengthBeats * geo.pixelsPerBeat(), r - 2.0f, 2.0f, 1.0f);
    }
}

void drawLiveRecording (const RollPaintContext& c, RollPaintMemory& m)
{
    if (c.processor == nullptr)
        return;
    auto& views = m.liveViews;
    // A whole copy of the notes being recorded, or none this frame: the audio thread rewrites them.
    std::uint32_t changeCount = 0;
    if (! processor::midiFacet (c.processor)->copyLiveRecordViews (views, changeCount))
        return;
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    const float r = geo.rowHeight();
    const float p = 0.5f + 0.5f * std::sin (0.006f * (float) (c.nowMs % 1000000u));
    auto& g = c.g;
    for (const auto& v : views)
    {
        if (v.active == 0 || v.currentBeat - v.startBeat < 0.01)
            continue;
        const int note = juce::jlimit (0, 127, v.note);
        const float x = geo.beatToX (v.startBeat);
        const float w = (float) (v.currentBeat - v.startBeat) * geo.pixelsPerBeat();
        const float y = geo.noteRowToY (note);
        if (x + w < grid.getX() || x > grid.getRight() || grid.getY() > y + r || y > (float) geo.height())
            continue;
        g.setColour (at (m.frame.noteColour, 0.45f));
        g.fillRoundedRectangle (x, y + 1.0f, w, r - 2.0f, 2.0f);
        g.setColour (at (juce::Colour (0xffef4444), 0.7f * p));
        g.drawRoundedRectangle (x, y + 1.0f, w, r - 2.0f, 2.0f, 1.5f);
        g.setColour (at (m.frame.accent, 0.7f + 0.3f * p));
        g.fillRect (juce::Rectangle<float> (x + w - 2.0f, y + 1.0f, 2.0f, r - 2.0f));
        const int pitchCount = juce::jlimit (0, processor::LiveRecordView::maxPoints, v.pitchCount);
        if (pitchCount > 0)
        {
            juce::Path line;
            float lastY = 0.0f;
            for (int i = 0; i < pitchCount; ++i)
            {
                const auto& s = v.pitch[(size_t) i];
                lastY = y + r * 0.5f + geo.semitonesToPixelsAt (note, s[1]);
                const float px = x + w * juce::jlimit (0.0f, 1.0f, s[0]);
                if (i == 0)
                    line.startNewSubPath (px, lastY);
                else
                    line.lineTo (px, lastY);
            }
            line.lineTo (x + w, lastY);
            g.setColour (at (m.frame.noteColour, 0.65f));
            g.strokePath (line, juce::PathStrokeType (1.5f));
        }
        const auto curve = [&] (const processor::LiveRecordView::Points& points, int count, bool pressure, juce::Colour colour) {
            count = juce::jlimit (0, processor::LiveRecordView::maxPoints, count);
            if (count < 2)
                return;
            juce::Path line;
            for (int i = 0; i < count; ++i)
            {
                const auto& s = points[(size_t) i];
                const float py = pressure ? y + r * 0.5f - 2.0f * r * s[1] : y + r * 0.5f + 2.0f * r * (s[1] - 0.5f);
                const float px = x + w * juce::jlimit (0.0f, 1.0f, s[0]);
                if (i == 0)
                    line.startNewSubPath (px, py);
                else
                    line.lineTo (px, py);
            }
            g.setColour (colour);
            g.strokePath (line, juce::PathStrokeType (1.0f));
        };
        curve (v.pressure, v.pressureCount, true, at (juce::Colour (0xfff472b6), 0.4f));
        curve (v.slide, v.slideCount, false, juce::Colour (0xff60a5fa).withAlpha ((juce::uint8) 0x66));
    }
}

void drawChopRanges (const RollPaintContext& c, RollPaintMemory& m)
{
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    const float r = geo.rowHeight();
    auto& path = m.bandPath;
    c.g.setColour (juce::Colour (0xfffbbf24).withAlpha ((juce::uint8) 64));
    // Among more notes than pixel columns the ranges lie on one another (a paste's copies on their
    // notes, a crowd on one row). Their dashes are gathered into one path, stroked and filled once
    // at the end; a range whose pixels other ranges already cover is left out; and one shorter
    // than a dash is marked as its stroke shows there (a rectangle, cheaper filled alone than in a
    // shape of thousands), without sampling its curve. The ranges of such a frame cost what the
    // view's pixels do, not what its notes do.
    const bool crowded = m.crowdedIn (grid);
    const auto clip = c.g.getClipBounds().toFloat();
    std::optional<ChopRangeBudget> budget;
    if (crowded)
    {
        budget.emplace (m.chopRangeCells, clip);
        m.chopDashes.clear();
    }
    for (const auto* note : m.inView)
    {
        const auto& n = *note;
        if (! n.chopOn || n.pitchPoints.empty())
            continue;
        const float x0 = geo.beatToX (n.startBeat);
        const float w = (float) n.lengthBeats * geo.pixelsPerBeat();
        const double rs = n.chop.rangeStart, re = n.chop.rangeEnd;
        const float xa = x0 + w * (float) rs, xb = x0 + w * (float) re;
        // Sampled only where it can show, 4 px apart, at least 16 and at most 2000 points.
        const float from = juce::jmax (xa, grid.getX() - 32.0f), to = juce::jmin (xb, grid.getRight() + 32.0f);
        if (! (to > from))
            continue;
        const double base = n.effectivePitch();
        const float yRow = geo.pitchToY (base) + r * 0.5f;
        int N = juce::jlimit (16, 2000, (int) (0.25f * (to - from)));
        if (crowded)
        {
            // The keys the curve reaches (kept per note by the narrow bodies): a range on rows
            // outside the clip is not sampled at all.
            const auto reach = m.narrowRanges.rangeOf (n, true);
            const float ya = yRow + geo.semitonesToPixelsAt (base, reach.getStart());
            const float yb = yRow + geo.semitonesToPixelsAt (base, reach.getEnd());
            const float top = juce::jmin (ya, yb) - 0.5f, bottom = juce::jmax (ya, yb) + 0.5f;
            if (bottom + r < clip.getY() || top - r > clip.getBottom())
                continue;
            if (to - from < chopRangeDashPx)
            {
                // A line a pixel wide over those keys, as its stroke shows at this width.
                const float mid = 0.5f * (from + to), half = 0.5f * juce::jmax (1.0f, to - from);
                const auto mark = juce::Rectangle<float>::leftTopRightBottom (mid - half, top, mid + half, bottom);
                if (budget->take (mark))
                    c.g.fillRect (mark);
                continue;
            }
            // Steps finer than a pixel only cost time here.
            N = juce::jmax (2, juce::jmin (N, (int) std::ceil (to - from)));
        }
        path.clear();
        bool room = ! crowded;
        juce::Point<float> last;
        for (int i = 0; i <= N; ++i)
        {
            const float x = from + (to - from) * (float) i / (float) N;
            const double t = rs + (re - rs) * (double) ((x - xa) / juce::jmax (1.0e-6f, xb - xa));
            const float y = yRow + geo.semitonesToPixelsAt (base, model::evaluatePitchCurve (n.pitchPoints, t));
            if (i == 0)
                path.startNewSubPath (x, y);
            else
            {
                path.lineTo (x, y);
                if (crowded)
                    room = budget->takeLine (last, { x, y }) || room;
            }
            last = { x, y };
        }
        if (! crowded)
            strokeDashed (c.g, path, chopRangeDashPx, 3.0f, 1.0f);
        else if (room)
            appendDashes (m.chopDashes, path, chopRangeDashPx, 3.0f);
    }
    if (! crowded)
        return;
    if (! m.chopDashes.isEmpty())
    {
        juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (m.chopOutline, m.chopDashes);
        c.g.fillPath (m.chopOutline);
    }
}
} // namespace

juce::Rectangle<float> notesClip (const RollPaintContext& c)
{
    const auto grid = c.layout.grid;
    const float h = (float) c.geometry.height();
    const float top = juce::jmin (grid.getY(), h);
    return { grid.getX(), top, grid.getWidth(), juce::jmax (0.0f, h - top) };
}

bool clipToRevealed (const RollPaintContext& c)
{
    const auto& transport = c.state.transport;
    if (! c.state.tool.reveal || ! transport.playing.load())
        return false;
    const double beat = transport.playheadBeat.load();
    if (! (beat >= 0.0))
        return false;
    const auto grid = c.layout.grid;
    const float xl = std::round (grid.getX());
    const float xp = c.geometry.beatToX (beat);
    const float width = juce::jmin (1.0e7f, xp - xl);
    if ((int) width <= 0)
        return false;
    c.g.reduceClipRegion ((int) xl, (int) std::round (grid.getY()), (int) width, (int) std::round (grid.getHeight()));
    return true;
}

juce::Rectangle<int> drawNotes (const RollPaintContext& c, RollPaintMemory& m)
{
    const auto area = notesClip (c);
    if (area.isEmpty() || ! c.geometry.hasGrid())
        return {};
    auto& g = c.g;
    auto& buried = m.buried;
    buried.clear();
    const NotePainter painter (c, m, &buried, &m.pile);
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    clipToRevealed (c);

    // Only the notes overlapping the visible beats (and a margin for outlines, halos and markers)
    // are visited, so the notes pass does not grow with the rest of the sketch.
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    m.timeIndex.refresh (c.notes, c.notesVersion);
    const double fromBeat = geo.xToBeat (grid.getX() - viewMarginPx), toBeat = geo.xToBeat (grid.getRight() + viewMarginPx);
    m.timeIndex.query (c.notes, fromBeat, toBeat, m.inView);
    // Among more notes than pixel columns, marks and handles lie on one another over the whole
    // view: each place of a mark's (or a diamond's) size shows the few drawn first. In any other
    // view a selected point's mark shows one on each place of half its size.
    {
        const float markSize = PitchPointMarkers (c, m).metrics().sizeFactor * c.state.look.pitchPointSize;
        m.pile.beginFrame (area.expanded (viewMarginPx, 0.0f),
                           m.crowdedIn (grid) ? PileBudget::Places::crowded (markSize, 2.0f * NotePainter::handleDiamondRadius)
                                              : PileBudget::Places::apart (markSize));
    }

    // The notes that can show, in drawing order.
    const auto clip = g.getClipBounds().toFloat();
    const float r = geo.rowHeight();
    m.unselected.clear();
    m.selected.clear();
    m.soloed.clear();
    m.selectedIds.refresh (c.state.selection);
    m.narrowRanges.refresh (c.notes);
    for (const auto* note : m.inView)
    {
        const auto& n = *note;
        const float x0 = geo.beatToX (n.startBeat);
        const float x1 = x0 + (float) n.lengthBeats * geo.pixelsPerBeat();
        if (x1 < grid.getX() || x0 > grid.getRight() || x1 < clip.getX() - 24.0f || x0 > clip.getRight() + 24.0f)
            continue;
        if (n.pitchPoints.empty() && n.pitchLfos.empty())
        {
            const float y = geo.pitchToY (n.effectivePitch());
            if (clip.getY() - 24.0f > y + 8.0f * r || clip.getBottom() + 24.0f < y - 8.0f * r)
                continue;
        }
        else if (const float rowTop = geo.pitchToY (n.effectivePitch());
                 (rowTop + r < clip.getY() || rowTop > clip.getBottom()) && ! n.chopOn && ! c.state.selection.points.hasPointsOf (n.id))
        {
            // A long bent note above or below the clip: its body can reach no pixel of it (its
            // selected points' handles reach further, so a note with those is always drawn). Its
            // reach holds its own row, so a note whose row meets the clip is drawn without
            // measuring its curve (in a view of the whole roll, every note).
            // Its curve's reach in pitch is kept with its cell from frame to frame: a note's cell
            // does not change while the sketch stays, and a crowd of long bent notes measured
            // hundreds of thousands of curves on every paint.
            if (const auto reach = bentNoteReach (n, m.narrowRanges.pitchReachOf (n, true), geo, m.frame);
                ! reach.isEmpty() && (reach.getEnd() < clip.getY() || reach.getStart() > clip.getBottom()))
                continue;
        }
        (m.selectedIds.isSelected (n.id) ? m.selected : m.unselected).push_back (&n);
    }
    m.unselectedOrder.sort (m.unselected);
    m.selectedOrder.sort (m.selected);

    const bool solo = m.frame.soloActive;
    if (solo)
        for (auto* list : { &m.unselected, &m.selected })
        {
            for (const auto* n : *list)
                if (n->solo)
                    m.soloed.push_back (n);
            list->erase (std::remove_if (list->begin(), list->end(), [] (const Note* n) { return n->solo; }), list->end());
        }

    // A crowded view shows the top notes of a pile on a row; any other view shows every note but
    // the copies lying under copies of themselves, which add nothing to the picture. A view of
    // few notes piled deeper on its rows than a pile's top (a sketch pasted over itself and
    // stretched lays dozens of wide bodies on each row of a zoomed-in view, each cost its whole
    // width in fills, seconds a frame) shows the top notes of each row too, each of them whole.
    if (m.crowdedIn (grid))
        buried.find (geo, grid, NarrowBentNote::maxWidth, c.state.selection.primaryId, m.unselected, m.selected);
    else if (piledDeeperThanThePileTop (c, m.unselected, m.selected))
        buried.find (geo, grid, 0.0f, c.state.selection.primaryId, m.unselected, m.selected);
    else
        buried.findUnderCopies (c.state.selection.primaryId, m.unselected, m.selected);

    // Under the notes, drawn once it is known which ones lie under a pile.
    if (! m.frame.cleanView)
        drawBaselines (c, m, buried);

    // In a crowded view (more notes than the grid has columns) the wheel's bands would lie on one
    // another by the thousand, each a dashed stroke of its own: a frame over a big sketch did not
    // end. They show where the notes can be told apart.
    if (inPitchWheelMode (c) && ! m.crowdedIn (grid))
    {
        bool anyBent = false;
        for (const auto* n : m.inView)
            anyBent = anyBent || (! n->ghosted && ! n->pitchPoints.empty());
        if (anyBent)
        {
            m.wheel.index (m.inView);
            for (const auto* n : m.inView)
                if (! n->ghosted)
                    m.wheel.draw (g, *n, c.geometry, c.layout.grid, m.frame.accent);
        }
    }

    m.stacked.refresh (c.notes, c.notesVersion, c.state.selection.notes, c.state.selection.primaryId, fromBeat, toBeat);

    if (solo)
        g.beginTransparencyLayer (0.28f);
    // Among more notes than pixel columns, the narrow bodies lie on one another dozens deep: they
    // are laid into one picture of the clip and drawn in a blit (before anything else is drawn
    // over them), so their cost follows the pixels rather than the notes.
    m.narrowMarks.clear();
    m.narrowBoxesMeasured = 0;
    if (m.crowdedIn (grid))
        m.narrowBodies.begin (g);
    for (const auto* n : m.unselected)
    {
        m.sketchNote = n;
        painter.drawNote (g, *n, false);
    }
    if (! m.selected.empty())
    {
        // Only a flat body (a note without a curve, or a chopped note's slice) asks whether a side
        // touches a note of its pitch: a selection of bent notes needs no spans at all.
        const bool anyFlat = std::any_of (m.selected.begin(), m.selected.end(),
                                          [] (const Note* n) { return n->pitchPoints.empty() || n->chopOn; });
        if (anyFlat)
        {
            // Filled from every note in view but the soloed ones (drawn apart, with no joins), and
            // kept while the notes and the beats in view stay: a hover, the playhead or a wheel
            // down the pitches sorts nothing again. A note the clip leaves out lies over 20 px
            // beyond it, so whether it touches a drawn note changes no pixel the paint can reach.
            SpansKey key { c.notes.sharedCells(), c.notes.size(), c.notesVersion, fromBeat, toBeat, solo };
            if (! (m.spansKey == key))
            {
                // Matches no fill until this one is whole (a fill cut short is done again).
                m.spansKey = {};
                m.spans.clear();
                for (const auto* n : m.inView)
                    if (! (solo && n->solo))
                        m.spans.add (n->effectivePitch(), n->startBeat, n->endBeat());
                m.spans.finish();
                m.spansKey = std::move (key);
                ++m.spansFills;
            }
            m.joins = &m.spans;
        }
        for (const auto* n : m.selected)
        {
            m.sketchNote = n;
            painter.drawNote (g, *n, true);
        }
    }
    m.narrowBodies.end (g);
    m.sketchNote = nullptr;
    m.joins = nullptr;
    if (! m.stacked.duplicates().empty() || ! m.stacked.kept().empty())
    {
        m.duplicateIds.refresh (m.stacked.duplicates());
        m.keptIds.refresh (m.stacked.kept());
        drawDuplicateMarks (c, m, buried, m.unselected);
        drawDuplicateMarks (c, m, buried, m.selected);
    }
    if (solo)
        g.endTransparencyLayer();

    drawEquationPreview (c, m);
    drawSoloedNotes (c, painter, m.soloed);

    if (! c.state.curveEdit.pitchPointsHidden)
    {
        const PitchPointMarkers markers (c, m);
        auto metrics = markers.metrics();
        metrics.buried = &buried;
        metrics.pile = &m.pile;
        metrics.clip = g.getClipBounds().toFloat();
        for (const auto* n : m.inView)
            markers.draw (g, *n, metrics, solo);
    }
    HoldRing::draw (c, HoldRing::layerPitch);
    drawEndHandles (c, m, buried);
    drawQuantizeGhosts (c, m);
    drawLiveRecording (c, m);

    {
        juce::Graphics::ScopedSaveState again (g);
        drawChopRanges (c, m);
    }
    // The pile's notes are this paint's: none of them may be taken for a note of the next one.
    buried.clear();
    // What paints notes after this pass (a flash, a repeat) draws all of their marks.
    m.pile.endFrame();
    return area.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
