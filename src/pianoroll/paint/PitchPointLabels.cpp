/*
 * Words and draws the pills that name pitch points while a point or a curve segment is dragged.
 * drawPitchPointLabels picks the notes the drag can concern, and pitchPointLabelText words each
 * labelled point as a name, an offset and a detail. Points of one note that read the same share a
 * pill, so each note is handled in two passes: its groups are gathered first, then laid out and
 * painted, since a pill's place depends on all of its points. The area the pills cover is
 * returned, empty when none was drawn.
 */
#include "pianoroll/paint/PitchPointLabels.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/PitchPointIntervals.h"
#include "pianoroll/core/RowNames.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "theory/KeySpelling.h"
#include "theory/TuningLabels.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The range is tested before the cast because an int cannot hold a huge or non-finite double; such
// a pitch becomes key 0. Others round half away from zero and are held to the keys: 60.5 gives 61,
// -3 gives 0.
int keyOf (double pitch) noexcept
{
    if (! std::isfinite (pitch) || std::abs (pitch) > 1.0e6)
        return 0;
    return juce::jlimit (0, 127, (int) std::round (pitch));
}

/** Adds an interval name to a text, after a middle dot when the text is not empty. */
void appendInterval (juce::String& text, const juce::String& interval)
{
    if (interval.isEmpty())
        return;
    if (text.isNotEmpty())
        text << juce::String::fromUTF8 (" \xc2\xb7 ");
    text << interval;
}

// One pill of a note: `x` is the mean of its points' places, `y` the topmost of them, and `key`
// the joined text that decides which points share it.
struct Group
{
    float x, y;
    PitchPointLabel texts;
    juce::String key;
    int count;
};
} // namespace

// `o` is in semitones from the note's pitch. The fields change meaning with the style: `offset`
// holds semitones, except with cents on an EDO grid, where it takes the cents and the interval
// name and `detail` stays empty.
PitchPointLabel pitchPointLabelText (const RollPaintContext& c, const model::NoteData& note, double o, int pointIndex)
{
    const PitchGrid grid (c.state.grid, c.state.scale);
    const auto& rows = c.state.panels.customRows;
    PitchPointLabel label;
    if (! std::isfinite (o))
        o = 0.0;
    if (! c.preferences.pitchLabelsCents)
    {
        label.name = grid.usesEdoGrid() ? edoStepName (note.effectivePitch() + o, grid.divisions())
                                        : rowNameForPitch (keyOf (note.noteNumber + o), c.state.scale, rows, spellingOf (c));
        // Tenths rounded half away from zero (1.25 reads +1.3), and never a "-0.0".
        const double tenths = std::round (o * 10.0) / 10.0;
        // At o = -0.04, tenths is -0.0, which still passes the >= 0.0 test, so the text reads
        // "+0.0st".
        label.offset = (tenths >= 0.0 ? "+" : "") + juce::String (tenths == 0.0 ? 0.0 : tenths, 1) + "st";
        return label;
    }
    const double f = note.effectivePitch() + o;
    if (! grid.usesEdoGrid())
    {
        // For key 60 with an effective pitch of 60, o = 1.3 gives f = 61.3: the name is that of
        // key 61, the offset "+1st", and the 30 cents left over go to the detail. Past the last
        // key the remainder grows instead, 300 cents at f = 130.
        const int k = keyOf (f);
        label.name = rowNameForPitch (k, c.state.scale, rows, spellingOf (c));
        const int away = k - note.noteNumber;
        label.offset = (away > 0 ? "+" : "") + juce::String (away) + "st";
        const double cents = (f - k) * 100.0;
        if (std::abs (cents) >= 0.005)
            label.detail = theory::signedCentsText (cents);
        appendInterval (label.detail, pitchPointIntervalName (c, note, pointIndex, f));
        return label;
    }
    const int Q = grid.divisions();
    const double step = grid.step();
    const double steps = (f - PitchGrid::edoReferencePitch) / step;
    // Held to a million steps either way before the cast, so that an extreme pitch still fits an
    // int.
    const int h = std::isfinite (steps) ? (int) juce::jlimit (-1.0e6, 1.0e6, std::round (steps)) : 0;
    // The % operator keeps a negative sign, hence the second wrap: with Q = 19, root degree 3 and
    // h = 1, -2 becomes 17 and the label reads 17\19.
    const int degree = (((h - grid.edoRootDegree()) % Q) + Q) % Q;
    const double onStep = PitchGrid::edoReferencePitch + h * step;
    label.name = edoStepName (onStep, Q) + "  " + juce::String (degree) + "\\" + juce::String (Q);
    const double cents = (f - onStep) * 100.0;
    if (std::abs (cents) >= 0.005)
        label.offset = theory::signedCentsText (cents);
    appendInterval (label.offset, edoPitchPointIntervalName (c, note, pointIndex, f));
    return label;
}

juce::Rectangle<int> drawPitchPointLabels (const RollPaintContext& c)
{
    const auto& state = c.state;
    const auto& edit = state.curveEdit;
    const auto& sel = state.selection;
    const bool pointDrag = edit.pointDrag.active, segmentDrag = edit.segmentDrag.active;
    if (edit.pitchPointsHidden || sel.showsPointSelectionBox (state.tool.tool) || ! (pointDrag || segmentDrag))
        return {};
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    if (! geo.hasGrid() || grid.isEmpty())
        return {};

    auto& g = c.g;
    juce::Graphics::ScopedSaveState save (g);
    // The clip keeps the grid's left, right and top edges but runs down to the bottom of the view,
    // with a height never below zero. The saved state undoes it on every return below.
    g.reduceClipRegion (grid.withHeight (juce::jmax (0.0f, (float) geo.height() - grid.getY())).getSmallestIntegerContainer());
    const auto& transport = state.transport;
    if (state.tool.reveal && transport.playing.load() && transport.playheadBeat.load() >= 0.0 && ! clipToRevealed (c)
        && geo.beatToX (transport.playheadBeat.load()) <= grid.getX())
        return {};

    const float S = geo.uiScale();
    const float r = geo.rowHeight();
    const auto F1 = uikit::uiFontSemiBold (16.0f), F2 = uikit::uiFont (13.0f);
    const auto accent = c.themes.accent();
    const auto offsetColour = lighten (accent, 0.7692308f);
    const float pointSize = state.look.pitchPointSize;
    juce::Rectangle<float> drawn;
    std::vector<Group> groups;

    // Labels one note. A note whose LFO is dragged or selected gets no labels, nor does one that
    // lies wholly left or right of the grid.
    const auto labelNote = [&] (const model::NoteData& note) {
        if (note.ghosted || note.pitchPoints.empty() || note.id == state.lfo.draggedNoteId || note.id == state.lfo.selectedNoteId)
            return;
        const float x0 = geo.beatToX (note.startBeat);
        const float w = (float) note.lengthBeats * geo.pixelsPerBeat();
        if (x0 + w < grid.getX() || x0 > grid.getRight())
            return;
        const double base = note.effectivePitch();
        const float rowCentre = geo.pitchToY (base) + r * 0.5f;
        groups.clear();
        for (int i = 0; i < (int) note.pitchPoints.size(); ++i)
        {
            // A point drag labels the dragged point of the primary note and every selected point;
            // a segment drag labels just the two ends of its segment.
            const bool labelled = (pointDrag && ((note.id == sel.primaryId && i == edit.pointDrag.index) || sel.points.contains (note.id, i)))
                                  || (segmentDrag && edit.segmentDrag.noteId == note.id
                                      && (i == edit.segmentDrag.first || i == edit.segmentDrag.second));
            if (! labelled)
                continue;
            const auto& p = note.pitchPoints[(std::size_t) i];
            // A point within the time span of an LFO that has generated points gets no label. The
            // small slack counts points lying on the span's ends as inside.
            bool underLfo = false;
            for (const auto& lfo : note.pitchLfos)
                underLfo = underLfo
                           || (! lfo.generatedPoints.empty() && p.time >= lfo.startTime - 1.0e-6 && p.time <= lfo.endTime + 1.0e-6);
            if (underLfo)
                continue;
            // An automatic end point is labelled with the curve's value at its time, not with its
            // own stored pitch.
            const double value = p.original ? model::evaluatePitchCurve (note.pitchPoints, p.time) : p.pitch;
            const float x = x0 + w * (float) p.time;
            const float y = rowCentre + geo.semitonesToPixelsAt (base, value);
            auto texts = pitchPointLabelText (c, note, value, i);
            auto key = texts.name + "  " + texts.offset;
            if (texts.detail.isNotEmpty())
                key << "  " << texts.detail;
            // Groups are compared by their whole text and cleared for each note, so equal labels
            // of two notes stay apart.
            auto found = std::find_if (groups.begin(), groups.end(), [&] (const Group& gr) { return gr.key == key; });
            if (found == groups.end())
            {
                groups.push_back ({ x, y, std::move (texts), key, 1 });
                continue;
            }
            // A running mean, so `count` must grow only after it: points at 100, 140 and 180 give
            // 120, then 140. The smallest y is kept because y grows downwards and the pill must
            // clear the highest point.
            found->x = (found->count * found->x + x) / (float) (found->count + 1);
            found->y = juce::jmin (found->y, y);
            ++found->count;
        }

        juce::Rectangle<float> previous;
        for (const auto& gr : groups)
        {
            const auto& t = gr.texts;
            const float w1 = std::ceil (textWidth (F1, t.name + "  "));
            const float w2 = t.offset.isEmpty() ? 0.0f : std::ceil (textWidth (F2, t.offset));
            const float wg = t.detail.isEmpty() ? 0.0f : textWidth (F2, "  ");
            const float w3 = t.detail.isEmpty() ? 0.0f : std::ceil (textWidth (F2, t.detail));
            // The 14 units are 7 of padding at either side. At S = 1, a name 50 wide and an offset
            // 40 wide without a detail make a pill of 106 x 26.
            const float W = w1 + w2 + wg + w3 + 14.0f * S + 2.0f, H = 26.0f * S;
            float left = juce::jmin (gr.x - W * 0.5f, grid.getRight() - 4.0f * S - W);
            // Applied after the right-hand limit, so a pill wider than the grid keeps its start in
            // view and runs over on the right.
            left = juce::jmax (left, grid.getX() + 4.0f * S);
            // The pill's own height and a gap above the point, with more room for a merged pill.
            // At S = 1, a point of size 10 at y = 200 puts the top at 158, or at 149 when two
            // points share it.
            float top = gr.y - pointSize * 0.5f - 26.0f * S - 11.0f * S - (gr.count >= 2 ? 9.0f * S : 0.0f);
            // Lifted above an LFO drawn over the label's place.
            for (const auto& lfo : note.pitchLfos)
            {
                if (lfo.generatedPoints.empty())
                    continue;
                const float a = x0 + w * (float) lfo.startTime - 10.0f, b = x0 + w * (float) lfo.endTime + 10.0f;
                if (b < left || a > left + W)
                    continue;
                float highest = 1.0e9f;
                for (const auto& gp : lfo.generatedPoints)
                    highest = juce::jmin (highest, rowCentre + geo.semitonesToPixelsAt (base, gp.pitch));
                // The limit tells a found height from the starting value of 1.0e9. The lift leaves
                // 14 units between the LFO's highest point and the pill's bottom edge, and never
                // lowers a pill.
                if (highest < 1.0e8f)
                    top = juce::jmin (top, highest - 26.0f * S - 14.0f * S);
            }
            const juce::Rectangle<float> pill (left, top, W, H);
            // A pill that overlaps the one drawn just before it for this note is faded, its
            // backdrop alpha falling from 221 to 77. Earlier pills and those of other notes are
            // not compared.
            const float k = previous.intersects (pill) ? 0.35f : 1.0f;
            previous = pill;

            g.setColour (juce::Colour (0xff0a0f1a).withAlpha ((juce::uint8) juce::roundToInt (221.0f * k)));
            g.fillRoundedRectangle (pill, 5.0f * S);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (68.0f * k)));
            g.drawRoundedRectangle (pill, 5.0f * S, 0.7f);
            // Casting to int cuts off fractions, and drawText is told to shorten text that does
            // not fit with an ellipsis; the 2 px added to the offset and detail widths below make
            // up for the cut.
            const auto box = [&] (float x, float width) {
                return juce::Rectangle<int> ((int) x, (int) top, (int) width, (int) H);
            };
            g.setFont (F1);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (255.0f * k)));
            g.drawText (t.name, box (left + 7.0f * S, textWidth (F1, t.name + "  ")), juce::Justification::centredLeft, true);
            g.setFont (F2);
            if (t.offset.isNotEmpty())
            {
                g.setColour (alphaTimes (offsetColour, k));
                g.drawText (t.offset, box (left + 7.0f * S + w1, w2 + 2.0f), juce::Justification::centredLeft, true);
            }
            if (t.detail.isNotEmpty())
            {
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (115.0f * k)));
                g.drawText (t.detail, box (left + 7.0f * S + w1 + w2 + wg, w3 + 2.0f), juce::Justification::centredLeft, true);
            }
            drawn = drawn.isEmpty() ? pill : drawn.getUnion (pill);
        }
    };

    // Only notes a drag names can carry labels: the primary note, the selected points' notes and
    // the dragged segment's note.
    std::vector<int> done;
    // An id may arrive as the primary note, again from the selected points, and again from the
    // segment. Drawing its translucent pills twice would darken them, so each id is handled once;
    // one without a note is passed over.
    const auto labelId = [&] (int id) {
        if (std::find (done.begin(), done.end(), id) != done.end())
            return;
        done.push_back (id);
        if (const auto* n = c.notes.findById (id))
            labelNote (*n);
    };
    // Also called during a segment drag, where it draws nothing unless the segment belongs to the
    // primary note.
    labelId (sel.primaryId);
    if (pointDrag)
        for (const auto& entry : sel.points)
            labelId (entry.first);
    if (segmentDrag)
        labelId (edit.segmentDrag.noteId);
    return drawn.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
