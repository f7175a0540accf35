/*
 * Paints the on-note LFO controls, the rails and the link badges from a finished layout. Positions
 * come from the layout's places and hit targets, and a control without a target is not drawn. The
 * band and the envelope line are computed again with the functions the layout used, starting from
 * the stored span y, so they meet their targets. drawLfoDepthHandles is the entry: badges first,
 * then, clipped, the rails and each LFO, with band and panel at the bottom and envelope points on
 * top.
 */
#include "pianoroll/paint/LfoHandles.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/LfoBandGeometry.h"
#include "pianoroll/paint/LfoSpeedPanel.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <array>
#include <cmath>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
const juce::Colour labelFill (0xe0080c14);

juce::Colour chipColourOf (const RollPaintContext& c, const model::NoteData& note)
{
    auto colour = note.hasPointColour ? juce::Colour (note.pointColour) : c.themes.currentNoteColour();
    // A dark colour would be lost on the chip's fill, so its brightness is set to 0.85 while hue,
    // saturation and alpha stay.
    if (perceivedBrightness (colour) < 0.45f)
        colour = juce::Colour (colour.getHue(), colour.getSaturation(), 0.85f, colour.getFloatAlpha());
    return colour;
}

// `textX` is where the text starts, not the box. The box begins `padLeft` to its left, and `extra`
// is the padding of both sides together: 5 and 14 leave 9 on the right. Paddings, height and
// corner are multiplied by `u`, while `size` is passed on as it is.
void pill (juce::Graphics& g, const juce::String& text, float textX, float top, float u, float size,
           juce::Colour textColour, float padLeft, float extra, float height, float corner)
{
    // Callers measure with this same font and kerning to keep the pill on the roll; a change here
    // has to be made there too.
    const auto font = uikit::uiFontSemiBold (size).withExtraKerningFactor (0.01f);
    const float tw = textWidth (font, text);
    const juce::Rectangle<float> box (textX - padLeft * u, top, tw + extra * u, height * u);
    g.setColour (labelFill);
    g.fillRoundedRectangle (box, corner * u);
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (text, box.withLeft (textX), juce::Justification::centredLeft, false);
}

/** A dashed line through points, with a shadow 1.2 px below and an optional glow. */
void dashedLine (juce::Graphics& g, const juce::Path& line, juce::Colour colour, float width, bool glowing)
{
    if (glowing)
    {
        // The glow is a solid 6 px stroke, laid down first so that the dashes stay crisp on top of
        // it.
        g.setColour (colour.withMultipliedAlpha (0.22f));
        g.strokePath (line, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    {
        // The shadow sits under the line, so the line itself stays where its end ticks and
        // envelope points are.
        juce::Graphics::ScopedSaveState save (g);
        // Undone when the block ends, so the line below is stroked without the offset.
        g.addTransform (juce::AffineTransform::translation (0.0f, 1.2f));
        g.setColour (at (juce::Colours::black, 0.4f));
        strokeDashed (g, line, 5.0f, 4.0f, width);
    }
    g.setColour (colour.withMultipliedAlpha (glowing ? 1.0f : 0.8f));
    strokeDashed (g, line, 5.0f, 4.0f, width);
}

// Draws a link glyph to the left of each note in view that belongs to a group; ghosted notes and
// group ids below 1 have none.
void drawLinkBadges (const RollPaintContext& c, RollPaintMemory& m)
{
    const auto& geo = c.geometry;
    // Below 8 px per beat the notes are too close together for a 14 px badge.
    if (geo.pixelsPerBeat() < 8.0f)
        return;
    const auto grid = c.layout.grid;
    const auto& transport = c.state.transport;
    // Badges fade in only when the reveal tool is on and the playhead is running.
    const bool fading = c.state.tool.reveal && transport.playing.load() && transport.playheadBeat.load() >= 0.0;
    for (const auto* n : m.inView)
    {
        if (n->ghosted || n->groupId < 1)
            continue;
        const NoteScreenPlace place (geo, *n);
        float y = place.centreY;
        // A bent note's badge follows the height at which its curve starts.
        if (! n->pitchPoints.empty())
            y += geo.semitonesToPixelsAt (place.base, n->pitchPoints.front().pitch);
        // Leaves 7 px between the badge's right edge and the note.
        const juce::Rectangle<float> badge (place.x - 21.0f, y - 7.0f, 14.0f, 14.0f);
        // This runs before the clip is set, so a badge reaching over the keys or the grid's top is
        // left out whole.
        if (badge.getX() < (float) geo.keyboardWidth() || badge.getRight() > (float) geo.width() || badge.getY() < grid.getY())
            continue;
        float a = 1.0f;
        if (fading)
        {
            // Fades over 0.35 beats from the note's start: 0.07 beats in gives 0.2, and a note not
            // yet reached gives 0 and is passed.
            a = juce::jlimit (0.0f, 1.0f, (float) ((transport.playheadBeat.load() - n->startBeat) / 0.35));
            if (a <= 0.001f)
                continue;
        }
        uikit::drawLinkGlyph (c.g, badge.translated (0.6f, 0.9f), at (juce::Colours::black, 0.45f * a));
        uikit::drawLinkGlyph (c.g, badge, at (juce::Colours::white, 0.75f * a));
    }
}

/** One pull-up rail where the layout put it: a line at its middle from its left to its right end
    (cut to the grid's width), with end ticks. */
void drawRail (const RollPaintContext& c, const HitTarget& rail)
{
    const auto& geo = c.geometry;
    // The layout centred the bounds on the rail's y, so this is that y again.
    const float t = rail.bounds.getCentreY();
    const float C = rail.bounds.getX(), B = rail.bounds.getRight();
    // Matched by number, which the layout hands out anew each time it runs.
    const bool hovered = c.state.lfo.hoveredRail == rail.index;
    const float from = juce::jmax ((float) geo.keyboardWidth(), C), to = juce::jmin ((float) geo.width(), B);
    const float lw = hovered ? 2.2f : 1.4f;
    auto& g = c.g;
    if (hovered)
    {
        g.setColour (juce::Colour (0x33fbbf24));
        g.drawLine (from, t, to, t, 6.0f);
    }
    g.setColour (at (juce::Colours::black, hovered ? 0.4f : 0.25f));
    g.drawLine (from, t + 1.0f, to, t + 1.0f, lw);
    g.setColour (at (amber, hovered ? 0.95f : 0.4f));
    g.drawLine (from, t, to, t, lw);
    // The ticks use the uncut ends, so a rail that runs off the roll shows no tick where it is
    // cut.
    g.drawLine (C + lw * 0.5f, t, C + lw * 0.5f, t + 5.0f, lw);
    g.drawLine (B - lw * 0.5f, t, B - lw * 0.5f, t + 5.0f, lw);
}

void drawShapeChip (const RollPaintContext& c, const model::NoteData& note, const model::PitchLfo& lfo,
                    juce::Rectangle<float> chip, juce::Rectangle<float> phase)
{
    if (chip.isEmpty())
        return;
    const float left = chip.getX(), top = chip.getY(), m = chip.getWidth();
    const auto colour = chipColourOf (c, note);
    // The 3 px margin makes the chip light up slightly before the mouse is on it.
    const bool hovered = c.state.hover.mouseInside && chip.expanded (3.0f).contains (c.state.hover.mouse);
    auto& g = c.g;
    g.setColour (controlFill);
    g.fillRoundedRectangle (chip, 3.0f);
    g.setColour (at (colour, hovered ? 0.95f : 0.45f));
    g.drawRoundedRectangle (chip, 3.0f, hovered ? 1.6f : 1.0f);
    // One cycle in 41 samples, both ends included; an LFO without its own shape shows a sine.
    std::array<double, 41> v {};
    double lo = 1.0e9, hi = -1.0e9;
    for (int k = 0; k <= 40; ++k)
    {
        v[(std::size_t) k] = lfo.shapePoints.empty() ? std::sin (juce::MathConstants<double>::twoPi * k / 40.0)
                                                     : model::evaluatePitchCurve (lfo.shapePoints, k / 40.0);
        lo = juce::jmin (lo, v[(std::size_t) k]);
        hi = juce::jmax (hi, v[(std::size_t) k]);
    }
    // Keeps a flat shape from dividing by zero; it is then drawn as a straight line at the chip's
    // lower edge.
    const double range = juce::jmax (1.0e-4, hi - lo);
    juce::Path wave;
    for (int k = 0; k <= 40; ++k)
    {
        // The lowest value lands 17 px and the highest 3 px below the chip's top, whatever the
        // shape's range: for -1 to 1, a value of 0 lands at 10 px, the middle.
        const juce::Point<float> p (left + 3.0f + (m - 6.0f) * (float) k / 40.0f, top + 17.0f - (float) ((v[(std::size_t) k] - lo) * 14.0 / range));
        if (k == 0)
            wave.startNewSubPath (p);
        else
            wave.lineTo (p);
    }
    g.setColour (at (colour, hovered ? 1.0f : 0.85f));
    g.strokePath (wave, juce::PathStrokeType (2.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The phase button beside it: a vertical double arrow.
    if (phase.isEmpty())
        return;
    const bool phaseHovered = c.state.hover.mouseInside && phase.expanded (3.0f).contains (c.state.hover.mouse);
    g.setColour (controlFill);
    g.fillRoundedRectangle (phase, 3.0f);
    g.setColour (at (colour, phaseHovered ? 0.95f : 0.45f));
    g.drawRoundedRectangle (phase, 3.0f, phaseHovered ? 1.6f : 1.0f);
    // Fits the 20 px square the layout gives the button: centred in x, with 4 px free above and
    // below.
    const float px = phase.getX() + 10.0f, a = phase.getY() + 4.0f, b = phase.getY() + 16.0f;
    juce::Path arrow;
    arrow.startNewSubPath (px, a);
    arrow.lineTo (px, b);
    arrow.startNewSubPath (px - 3.6f, a + 3.6f);
    arrow.lineTo (px, a);
    arrow.lineTo (px + 3.6f, a + 3.6f);
    arrow.startNewSubPath (px - 3.6f, b - 3.6f);
    arrow.lineTo (px, b);
    arrow.lineTo (px + 3.6f, b - 3.6f);
    g.setColour (at (colour, phaseHovered ? 1.0f : 0.8f));
    g.strokePath (arrow, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

/** Every target of that id the layout put on one LFO. */
template <typename Fn>
void forTargetsOn (const RollLayout& layout, const char* id, int noteId, int k, Fn&& fn)
{
    // The envelope points of one LFO share id, note and index, so a lookup for a single target
    // would not do. The ids are C strings and are compared by their characters, not by their
    // address.
    for (const auto& t : layout.targets)
        if (t.noteId == noteId && t.index == k && std::strcmp (t.id, id) == 0)
            fn (t);
}

// Draws one LFO from its stored place. It reads the state and changes none of it.
void drawOneLfo (const RollPaintContext& c, const LfoPlace& place, const model::NoteData& note)
{
    const int k = place.index;
    // The index comes from the layout, so it is checked against the note's LFOs before use.
    if (! juce::isPositiveAndBelow (k, (int) note.pitchLfos.size()))
        return;
    const auto& lfo = note.pitchLfos[(std::size_t) k];
    const auto& state = c.state.lfo;
    const auto& geo = c.geometry;
    const auto& layout = c.layout;
    const float K = (float) geo.keyboardWidth(), W = (float) geo.width();
    const float u = geo.uiScale();
    // The same choice the layout made, so a live preview moves the band and the line with it.
    const auto& curve = lfoCurveOf (state, note);
    auto& g = c.g;
    const bool dragged = state.dragged.is (note.id, k);
    // Part 2 is the speed handle; a drag of another part lights up the envelope line and shows the
    // depth label.
    const bool dragNotSpeed = dragged && state.dragPart != 2;
    const bool cents = c.preferences.pitchLabelsCents;
    const bool bandDrawn = place.bandShown;
    const float x0 = place.x0, x1 = place.x1, spanY = place.spanY;

    if (bandDrawn)
    {
        // The depth band around the curve, its lower edge dashed.
        const auto edges = lfoDepthBand (geo, note, lfo, curve);
        // The outline runs along the upper edge to the right and back along the lower edge. The
        // lower edge also gets its own open path, as it alone is stroked.
        juce::Path band, lower;
        band.startNewSubPath (edges.x[0], edges.upper[0]);
        lower.startNewSubPath (edges.x[0], edges.lower[0]);
        for (int i = 1; i <= lfoBandSamples; ++i)
        {
            band.lineTo (edges.x[(std::size_t) i], edges.upper[(std::size_t) i]);
            lower.lineTo (edges.x[(std::size_t) i], edges.lower[(std::size_t) i]);
        }
        for (int i = lfoBandSamples; i >= 0; --i)
            band.lineTo (edges.x[(std::size_t) i], edges.lower[(std::size_t) i]);
        band.closeSubPath();
        g.setColour (at (amber, 0.06f));
        g.fillPath (band);
        g.setColour (at (amber, 0.3f));
        strokeDashed (g, lower, 5.0f, 4.0f, 1.2f);
    }
    // Has to use the stored span y: the layout put ticks, handle and points on the line lifted to
    // that value.
    const auto line = lfoEnvelopeLine (geo, note, lfo, curve, spanY);

    // Called at once; the empty rectangle stands for a closed panel.
    const auto speedPanel = [&] {
        const auto* t = layout.findOnNote ("lfoSpeedPanel", note.id, k);
        return t != nullptr ? t->bounds : juce::Rectangle<float>();
    }();
    const auto boundsOn = [&] (const char* id) {
        const auto* t = layout.findOnNote (id, note.id, k);
        return t != nullptr ? t->bounds : juce::Rectangle<float>();
    };
    if (bandDrawn)
    {
        if (! speedPanel.isEmpty())
            drawLfoSpeedPanel (c, lfo, speedPanel, { boundsOn ("lfoLockStart"), boundsOn ("lfoLockEnd") });
        drawShapeChip (c, note, lfo, boundsOn ("lfoShapeChip"), boundsOn ("lfoPhase"));
        // The depth label shows while something other than the speed is dragged, or while an
        // envelope or speed point is selected.
        if (dragNotSpeed || state.selectedEnvelopePoint >= 0 || state.selectedSpeedPoint >= 0)
        {
            const auto text = lfoDepthLabel (lfo, cents);
            const auto font = uikit::uiFontSemiBold (11.0f).withExtraKerningFactor (0.01f);
            // The 10 px match the `extra` passed to the pill, so this is the box's full width.
            const float pw = textWidth (font, text) + 10.0f * u;
            // The inner jmax keeps the upper limit from falling below the lower one on a narrow
            // roll. With keys of 60, a width of 800 and a pill of 50, a text wanted at 790 moves
            // to 750.
            const float tx = juce::jlimit (K, juce::jmax (K, W - pw), x1 + 10.0f * u);
            // Starting 8 px above and 16 px high, the pill is centred on the span's y.
            pill (g, text, tx, spanY - 8.0f * u, u, 11.0f, amber, 4.0f, 10.0f, 16.0f, 3.0f);
        }
    }

    // The envelope line with its end ticks.
    if (lfoEnvelopeLineShown (c.state, note, k))
    {
        const auto colour = bandDrawn ? juce::Colour (0xfffbcb4f) : amber;
        const bool glowing = dragNotSpeed || state.envelopeGlowNoteId == note.id;
        const float gw = glowing ? 2.4f : 1.6f;
        // The same ends as the tick targets in the layout.
        const float from = juce::jmax (K + 2.0f, x0), to = juce::jmin (W - 2.0f, x1);
        if (to - from > 2.0f)
        {
            juce::Path path;
            if (lfo.depthPoints.empty())
            {
                // Without an envelope all samples equal the span's y, so two points are enough.
                path.startNewSubPath (from, spanY);
                path.lineTo (to, spanY);
            }
            else
            {
                bool started = false;
                for (int i = 0; i <= lfoBandSamples; ++i)
                {
                    const float x = x0 + (x1 - x0) * (float) i / lfoBandSamples;
                    if (x < from || x > to)
                        continue;
                    // The sample index and x step together, so skipping samples outside the
                    // visible part leaves the others in place.
                    const juce::Point<float> p (x, line[(std::size_t) i]);
                    if (started)
                        path.lineTo (p);
                    else
                        path.startNewSubPath (p);
                    started = true;
                }
            }
            // On a short visible piece no sample may fall between the ends, and then only the
            // ticks are drawn.
            if (! path.isEmpty())
                dashedLine (g, path, colour, gw, glowing);
            g.setColour (colour);
            for (const bool atEnd : { false, true })
            {
                // Half a stroke inward, so the tick's outer side is flush with the line's end.
                const float tick = atEnd ? to - gw * 0.5f : from + gw * 0.5f;
                const float y = lfoLineYAt (line, x0, x1, tick);
                g.drawLine (tick, y, tick, y + lfoEndTickLength (lfo, line, x0, x1, tick, atEnd), gw);
            }
        }
    }

    // The speed handle and, while it is dragged, the cycle count.
    if (const auto* handle = layout.findOnNote ("lfoSpeedHandle", note.id, k))
    {
        // Read from the target, as the layout may have moved the handle below an open panel.
        const float h = handle->bounds.getCentreX(), top = handle->bounds.getY(), bottom = handle->bounds.getBottom();
        const bool speedDragged = dragged && state.dragPart == 2;
        const bool glowing = speedDragged || state.speedGlowNoteId == note.id;
        const float sw = glowing ? 2.4f : 1.6f;
        const auto accent2 = c.themes.accent2();
        if (glowing)
        {
            g.setColour (accent2.withMultipliedAlpha (0.22f));
            g.drawLine (h, top, h, bottom, 6.0f);
        }
        g.setColour (at (juce::Colours::black, 0.4f));
        // The handle is upright, so its shadow is offset to the right; one below would be hidden
        // behind the line.
        g.drawLine (h + 1.2f, top, h + 1.2f, bottom, sw);
        g.setColour (accent2.withMultipliedAlpha (glowing ? 1.0f : 0.8f));
        g.drawLine (h, top, h, bottom, sw);
        // The cap is lowered by half its stroke so that it ends level with the handle's top.
        g.drawLine (h - 5.0f, top + sw * 0.5f, h + 5.0f, top + sw * 0.5f, sw);
        if (speedDragged)
        {
            const auto text = juce::String (lfo.cycles, 1) + " cyc";
            const auto font = uikit::uiFontSemiBold (13.0f).withExtraKerningFactor (0.01f);
            const float tw = textWidth (font, text);
            // Same limits as for the depth label, with the 14 px this pill adds to its text.
            const float tx = juce::jlimit (K, juce::jmax (K, W - (tw + 14.0f * u)), h + 9.0f * u);
            pill (g, text, tx, top - 4.0f * u, u, 13.0f, accent2, 5.0f, 14.0f, 20.0f, 4.0f);
        }
    }

    // The depth envelope's points of the LFO being edited.
    const float lfoWidth = geo.pixelsPerBeat() * (float) ((lfo.endTime - lfo.startTime) * note.lengthBeats);
    forTargetsOn (layout, "lfoEnvelopePoint", note.id, k, [&] (const HitTarget& target) {
        // The layout stored the point's index in `from`.
        const int i = target.from;
        if (! juce::isPositiveAndBelow (i, (int) lfo.depthPoints.size()))
            return;
        const auto centre = target.bounds.getCentre();
        const float x = centre.x, y = centre.y;
        const bool selected = state.selectedEnvelopePoint == i;
        // Drawn before the point, so the handles' lines end beneath it.
        drawLfoEnvelopeHandles (g, lfo, i, centre, lfoWidth, geo.rowHeight());
        g.setColour (at (juce::Colours::black, 0.6f));
        // A dark 10 px ring, a coloured 8 px ring and a white 3 px dot, largest first, keep the
        // point visible over any note colour.
        g.drawEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (centre), 2.2f);
        g.setColour (amber.brighter (selected ? 0.5f : 0.2f));
        g.drawEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre), selected ? 2.2f : 1.7f);
        g.setColour (juce::Colours::white);
        g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (centre));
        // The value is hidden during a drag of the point and returns when it ends.
        if (selected && ! state.envelopePointDragging)
        {
            const auto text = lfoEnvelopePointText (lfo, i, cents);
            const auto font = uikit::uiFontSemiBold (13.0f).withExtraKerningFactor (0.01f);
            const float tw = textWidth (font, text);
            const float tx = juce::jlimit (K, juce::jmax (K, W - (tw + 14.0f * u)), x + 10.0f * u);
            pill (g, text, tx, y - 26.0f * u, u, 13.0f, lighten (amber, 0.71428573f), 5.0f, 14.0f, 20.0f, 4.0f);
        }
    });
}
} // namespace

// Asked by the layout for the tick targets and by the painter for the line, so both follow one
// rule: shown for an LFO being edited or dragged, or when a selected pitch point belongs to it.
bool lfoEnvelopeLineShown (const RollState& state, const model::NoteData& note, int k)
{
    const auto& lfo = state.lfo;
    if (lfo.envelopeEdit.is (note.id, k) || lfo.dragged.is (note.id, k))
        return true;
    if (! juce::isPositiveAndBelow (k, (int) note.pitchLfos.size()))
        return false;
    const auto& points = state.selection.points;
    const auto [first, last] = points.ofNote (note.id);
    const auto& p = note.pitchLfos[(std::size_t) k];
    for (auto it = first; it != last; ++it)
    {
        const int i = it->second;
        // An LFO's anchor points count by index, whatever their time.
        if (i == p.startAnchor || i == p.endAnchor)
            return true;
        // A selected index may lie beyond the note's points, so it is checked before use.
        if (juce::isPositiveAndBelow (i, (int) note.pitchPoints.size()))
        {
            const double t = note.pitchPoints[(std::size_t) i].time;
            // Both ends belong to the span.
            if (t >= p.startTime && t <= p.endTime)
                return true;
        }
    }
    return false;
}

// Gives the largest swing the LFO reaches, not its nominal depth.
juce::String lfoDepthLabel (const model::PitchLfo& lfo, bool cents)
{
    // Starts at 1 without an envelope, where the full depth applies, and at 0 otherwise, so that
    // the points decide.
    double largest = lfo.depthPoints.empty() ? 1.0 : 0.0;
    for (const auto& p : lfo.depthPoints)
        largest = juce::jmax (largest, juce::jlimit (0.0, 1.0, p.pitch));
    // A depth of 2 with points at 0.25 and 0.5 gives 1, shown as ±1.00 st or, in cents, ±100.0 ¢.
    const double t = largest * lfo.depth;
    const juce::String plusMinus (juce::CharPointer_UTF8 ("\xc2\xb1"));
    if (cents)
        return plusMinus + juce::String (t * 100.0, 1) + juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));
    return plusMinus + juce::String (t, 2) + " st";
}

// Draws everything here in one pass and returns the grid's area in whole pixels, even when there
// was nothing to draw on it.
juce::Rectangle<int> drawLfoDepthHandles (const RollPaintContext& c, RollPaintMemory& m)
{
    const auto& geo = c.geometry;
    if (! geo.hasGrid() || c.layout.grid.isEmpty())
        return {};
    // Stays ahead of the reveal clip, since the badges have their own fade for it.
    drawLinkBadges (c, m);
    juce::Graphics::ScopedSaveState save (c.g);
    clipToRevealed (c);

    for (const auto& t : c.layout.targets)
        if (std::strcmp (t.id, "lfoRail") == 0)
            drawRail (c, t);
    // A place whose note id is no longer found is passed.
    for (const auto& place : c.layout.lfos)
        if (const auto* n = c.notes.findById (place.noteId))
            drawOneLfo (c, place, *n);
    return c.layout.grid.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
