#include "pianoroll/paint/LfoHandles.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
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

namespace glimmerkey::pianoroll
{
namespace
{
const juce::Colour labelFill (0xe0080c14);
constexpr int bandSamples = 48;

/** Where one note sits on screen. */
struct NotePlace
{
    float x = 0.0f, w = 0.0f, centreY = 0.0f;
    double base = 0.0;

    NotePlace (const RollGeometry& geo, const model::NoteData& n)
        : x (geo.beatToX (n.startBeat)), w (geo.pixelsPerBeat() * (float) n.lengthBeats),
          centreY (geo.pitchToY (n.effectivePitch()) + geo.rowHeight() * 0.5f), base (n.effectivePitch())
    {
    }
    float xAt (double time) const noexcept { return x + w * (float) time; }
};

const std::vector<model::PitchPoint>& curveOf (const RollPaintContext& c, const model::NoteData& note)
{
    const auto& preview = c.state.lfo.preview[0];
    return preview.live && preview.noteId == note.id ? preview.pitchPoints : note.pitchPoints;
}

double envelopeAt (const model::PitchLfo& lfo, double s) noexcept
{
    return lfo.depthPoints.empty() ? 1.0 : juce::jlimit (0.0, 1.0, model::evaluateLfoEnvelope (lfo.depthPoints, s));
}

/** The envelope line's 49 ys (pitch curve plus envelope times depth), lifted so that its top meets
    the span's y when it would lie below it; flat at the span's y without a depth envelope. */
std::array<float, bandSamples + 1> envelopeLine (const RollPaintContext& c, const model::NoteData& note,
                                                 const model::PitchLfo& lfo, float spanY)
{
    std::array<float, bandSamples + 1> ys {};
    if (lfo.depthPoints.empty())
    {
        ys.fill (spanY);
        return ys;
    }
    const NotePlace place (c.geometry, note);
    const auto& curve = curveOf (c, note);
    float top = 1.0e9f;
    for (int k = 0; k <= bandSamples; ++k)
    {
        const double s = (double) k / bandSamples;
        const double time = lfo.startTime + (lfo.endTime - lfo.startTime) * s;
        const double value = model::evaluatePitchCurve (curve, time) + envelopeAt (lfo, s) * lfo.depth;
        ys[(std::size_t) k] = place.centreY + c.geometry.semitonesToPixelsAt (place.base, value);
        top = juce::jmin (top, ys[(std::size_t) k]);
    }
    if (top > spanY)
        for (auto& y : ys)
            y -= top - spanY;
    return ys;
}

float lineYAt (const std::array<float, bandSamples + 1>& ys, float x0, float x1, float x) noexcept
{
    if (! (x1 > x0))
        return ys[0];
    const float u = juce::jlimit (0.0f, 1.0f, (x - x0) / (x1 - x0)) * bandSamples;
    const int k = juce::jmin (bandSamples - 1, (int) u);
    return ys[(std::size_t) k] + (ys[(std::size_t) k + 1] - ys[(std::size_t) k]) * (u - (float) k);
}

juce::Colour chipColourOf (const RollPaintContext& c, const model::NoteData& note)
{
    auto colour = note.hasPointColour ? juce::Colour (note.pointColour) : c.themes.currentNoteColour();
    if (perceivedBrightness (colour) < 0.45f)
        colour = juce::Colour (colour.getHue(), colour.getSaturation(), 0.85f, colour.getFloatAlpha());
    return colour;
}

void pill (juce::Graphics& g, const juce::String& text, float textX, float top, float u, float size,
           juce::Colour textColour, float padLeft, float extra, float height, float corner)
{
    const auto font = uikit::uiFontSemiBold (size * u).withExtraKerningFactor (0.01f);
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
        g.setColour (colour.withMultipliedAlpha (0.22f));
        g.strokePath (line, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setColour (at (juce::Colours::black, 0.4f));
    strokeDashed (g, line, 5.0f, 4.0f, width);
    juce::Path shadowless (line);
    g.setColour (colour.withMultipliedAlpha (glowing ? 1.0f : 0.8f));
    juce::Graphics::ScopedSaveState save (g);
    g.addTransform (juce::AffineTransform::translation (0.0f, -1.2f));
    strokeDashed (g, shadowless, 5.0f, 4.0f, width);
}

void drawLinkBadges (const RollPaintContext& c, RollPaintMemory& m)
{
    const auto& geo = c.geometry;
    if (geo.pixelsPerBeat() < 8.0f)
        return;
    const auto grid = c.layout.grid;
    const auto& transport = c.state.transport;
    const bool fading = c.state.tool.reveal && transport.playing.load() && transport.playheadBeat.load() >= 0.0;
    for (const auto* n : m.inView)
    {
        if (n->ghosted || n->groupId < 1)
            continue;
        const NotePlace place (geo, *n);
        float y = place.centreY;
        if (! n->pitchPoints.empty())
            y += geo.semitonesToPixelsAt (place.base, n->pitchPoints.front().pitch);
        const juce::Rectangle<float> badge (place.x - 21.0f, y - 7.0f, 14.0f, 14.0f);
        if (badge.getX() < (float) geo.keyboardWidth() || badge.getRight() > (float) geo.width() || badge.getY() < grid.getY())
            continue;
        float a = 1.0f;
        if (fading)
        {
            a = juce::jlimit (0.0f, 1.0f, (float) ((transport.playheadBeat.load() - n->startBeat) / 0.35));
            if (a <= 0.001f)
                continue;
        }
        uikit::drawLinkGlyph (c.g, badge.translated (0.6f, 0.9f), at (juce::Colours::black, 0.45f * a));
        uikit::drawLinkGlyph (c.g, badge, at (juce::Colours::white, 0.75f * a));
    }
}

/** One pull-up rail over the note's curve between points i and j (-1: the note's start or end). */
void drawRail (const RollPaintContext& c, const model::NoteData& note, int i, int j, int railIndex)
{
    const auto& points = note.pitchPoints;
    const double a = i < 0 ? 0.0 : points[(std::size_t) i].time;
    const double b = j < 0 || j >= (int) points.size() ? 1.0 : points[(std::size_t) j].time;
    if (a >= b)
        return;
    for (const auto& lfo : note.pitchLfos)
        if (lfo.startTime < b && lfo.endTime > a)
            return;
    const auto& geo = c.geometry;
    const NotePlace place (geo, note);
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
        half = juce::jmax (r - 4.0f, 0.0f) * 0.5f;
        gap = juce::jlimit (10.0f, 18.0f, 0.3f * r);
    }
    else
    {
        gap = juce::jmax (0.35f * r, 9.0f);
        half = juce::jmax (w0, 0.3f) * r * 0.5f;
    }
    const float t = top - juce::jmax (half + gap, 16.0f);
    const float C = place.xAt (a), B = place.xAt (b);
    const auto grid = c.layout.grid;
    if (B - C < 14.0f || t < grid.getY() || B < (float) geo.keyboardWidth() || C > (float) geo.width())
        return;
    const bool hovered = c.state.lfo.hoveredRail == railIndex;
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
    g.drawLine (C + lw * 0.5f, t, C + lw * 0.5f, t + 5.0f, lw);
    g.drawLine (B - lw * 0.5f, t, B - lw * 0.5f, t + 5.0f, lw);
}

void drawRails (const RollPaintContext& c)
{
    const auto& state = c.state;
    const auto& lfo = state.lfo;
    if (! c.preferences.showLfoGenesis || lfo.envelopeEdit.isSet() || lfo.pressedRail >= 0 || lfo.preview[0].live
        || lfo.preview[1].live)
        return;
    const auto& sel = state.selection;
    int railIndex = 0;
    if (! sel.points.empty())
    {
        int noteId = -1, runStart = -1, previous = -2;
        const auto finish = [&] {
            if (noteId < 0 || runStart < 0)
                return;
            if (const auto* n = c.notes.findById (noteId))
                if (! n->ghosted && previous < (int) n->pitchPoints.size())
                    drawRail (c, *n, runStart, previous, railIndex++);
        };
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
        finish();
        return;
    }
    if (sel.primaryId < 0 || sel.notes.size() >= 2)
        return;
    if (const auto* n = c.notes.findById (sel.primaryId))
        if (! n->ghosted && n->pitchPoints.size() <= 2)
            drawRail (c, *n, n->pitchPoints.empty() ? -1 : 0, n->pitchPoints.empty() ? -1 : (int) n->pitchPoints.size() - 1, railIndex);
}

void drawShapeChip (const RollPaintContext& c, const model::NoteData& note, const model::PitchLfo& lfo, float x0,
                    float x1, float spanY, float bandTop, const std::array<float, bandSamples + 1>& line,
                    juce::Rectangle<float> speedPanel)
{
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    const float K = (float) geo.keyboardWidth(), W = (float) geo.width();
    float refX = (x0 + x1) * 0.5f, refY = juce::jmax (bandTop - 32.0f, grid.getY() + 1.0f);
    if (x0 >= K + 16.0f && x1 <= W - 16.0f)
    {
        refX = juce::jlimit (K + 16.0f, W - 16.0f, (x0 + x1) * 0.5f);
        refY = lineYAt (line, x0, x1, refX) - 30.0f;
    }
    if (! speedPanel.isEmpty())
    {
        refX = speedPanel.getCentreX();
        refY = speedPanel.getY();
    }
    const float m = juce::jmin (56.0f, x1 - x0);
    if (! (m > 6.0f))
        return;
    float top = refY - 26.0f;
    if (top + 20.0f > spanY - 4.0f)
        top = spanY - 4.0f - 20.0f;
    top = juce::jmax (top, grid.getY() + 2.0f);
    const float left = juce::jmin (juce::jmax (refX - m * 0.5f, K + 4.0f), W - m - 4.0f);
    if (! (left + m > K + 2.0f && left < W - 2.0f))
        return;
    const juce::Rectangle<float> chip (left, top, m, 20.0f);
    const auto colour = chipColourOf (c, note);
    const bool hovered = c.state.hover.mouseInside && chip.expanded (3.0f).contains (c.state.hover.mouse);
    auto& g = c.g;
    g.setColour (controlFill);
    g.fillRoundedRectangle (chip, 3.0f);
    g.setColour (at (colour, hovered ? 0.95f : 0.45f));
    g.drawRoundedRectangle (chip, 3.0f, hovered ? 1.6f : 1.0f);
    std::array<double, 41> v {};
    double lo = 1.0e9, hi = -1.0e9;
    for (int k = 0; k <= 40; ++k)
    {
        v[(std::size_t) k] = lfo.shapePoints.empty() ? std::sin (juce::MathConstants<double>::twoPi * k / 40.0)
                                                     : model::evaluatePitchCurve (lfo.shapePoints, k / 40.0);
        lo = juce::jmin (lo, v[(std::size_t) k]);
        hi = juce::jmax (hi, v[(std::size_t) k]);
    }
    const double range = juce::jmax (1.0e-4, hi - lo);
    juce::Path wave;
    for (int k = 0; k <= 40; ++k)
    {
        const juce::Point<float> p (left + 3.0f + (m - 6.0f) * (float) k / 40.0f, top + 17.0f - (float) ((v[(std::size_t) k] - lo) * 14.0 / range));
        if (k == 0)
            wave.startNewSubPath (p);
        else
            wave.lineTo (p);
    }
    g.setColour (at (colour, hovered ? 1.0f : 0.85f));
    g.strokePath (wave, juce::PathStrokeType (2.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The phase button beside it: a vertical double arrow.
    if (! (W > chip.getRight() + 4.0f + 20.0f + 2.0f))
        return;
    const juce::Rectangle<float> phase (chip.getRight() + 4.0f, top, 20.0f, 20.0f);
    const bool phaseHovered = c.state.hover.mouseInside && phase.expanded (3.0f).contains (c.state.hover.mouse);
    g.setColour (controlFill);
    g.fillRoundedRectangle (phase, 3.0f);
    g.setColour (at (colour, phaseHovered ? 0.95f : 0.45f));
    g.drawRoundedRectangle (phase, 3.0f, phaseHovered ? 1.6f : 1.0f);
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

void drawOneLfo (const RollPaintContext& c, RollPaintMemory& m, const model::NoteData& note, int k)
{
    const auto& lfo = note.pitchLfos[(std::size_t) k];
    const auto& state = c.state.lfo;
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    const float K = (float) geo.keyboardWidth(), W = (float) geo.width();
    const float u = geo.uiScale();
    const NotePlace place (geo, note);
    const auto& curve = curveOf (c, note);
    auto& g = c.g;
    const bool editing = state.envelopeEdit.is (note.id, k);
    const bool dragged = state.dragged.is (note.id, k);
    const bool dragNotSpeed = dragged && state.dragPart != 2;
    const bool cents = c.preferences.pitchLabelsCents;

    LfoAnchor anchor;
    bool bandDrawn = false;
    float bandTop = 0.0f;
    if (lfoDepthAnchor (c, note, k, anchor) && anchor.x >= K - 1.0f && anchor.x <= W && anchor.y >= grid.getY()
        && (editing || dragged))
    {
        // The depth band around the curve, its lower edge dashed.
        juce::Path band, lower;
        std::array<juce::Point<float>, bandSamples + 1> up {}, down {};
        bandTop = 1.0e9f;
        for (int i = 0; i <= bandSamples; ++i)
        {
            const double s = (double) i / bandSamples;
            const double time = lfo.startTime + (lfo.endTime - lfo.startTime) * s;
            const double e = envelopeAt (lfo, s) * lfo.depth;
            const double centre = model::evaluatePitchCurve (curve, time);
            const float x = place.xAt (time);
            up[(std::size_t) i] = { x, place.centreY + geo.semitonesToPixelsAt (place.base, centre + e) };
            down[(std::size_t) i] = { x, place.centreY + geo.semitonesToPixelsAt (place.base, centre - e) };
            bandTop = juce::jmin (bandTop, up[(std::size_t) i].y);
        }
        band.startNewSubPath (up[0]);
        for (int i = 1; i <= bandSamples; ++i)
            band.lineTo (up[(std::size_t) i]);
        for (int i = bandSamples; i >= 0; --i)
            band.lineTo (down[(std::size_t) i]);
        band.closeSubPath();
        lower.startNewSubPath (down[0]);
        for (int i = 1; i <= bandSamples; ++i)
            lower.lineTo (down[(std::size_t) i]);
        g.setColour (at (amber, 0.06f));
        g.fillPath (band);
        g.setColour (at (amber, 0.3f));
        strokeDashed (g, lower, 5.0f, 4.0f, 1.2f);
        m.lfoAnchors.lowerTo (note.id, k, bandTop);
        bandDrawn = true;
    }

    float x0 = 0.0f, x1 = 0.0f, spanY = 0.0f;
    if (! lfoScreenSpan (c, m, note, k, x0, x1, spanY))
        return;
    if (! bandDrawn)
        bandTop = spanY;
    const auto line = envelopeLine (c, note, lfo, spanY);

    juce::Rectangle<float> speedPanel;
    if (bandDrawn)
    {
        if (state.speedPanel.is (note.id, k))
        {
            speedPanel = lfoSpeedPanelBounds (x0, x1, bandTop, grid.getY());
            drawLfoSpeedPanel (c, lfo, speedPanel, x0, x1);
        }
        drawShapeChip (c, note, lfo, x0, x1, spanY, bandTop, line, speedPanel);
        if (dragNotSpeed || state.selectedEnvelopePoint >= 0 || state.selectedSpeedPoint >= 0)
        {
            const auto text = lfoDepthLabel (lfo, cents);
            const auto font = uikit::uiFontSemiBold (11.0f * u).withExtraKerningFactor (0.01f);
            const float pw = textWidth (font, text) + 10.0f * u;
            const float tx = juce::jlimit (K, juce::jmax (K, W - pw), x1 + 10.0f * u);
            pill (g, text, tx, spanY - 8.0f * u, u, 11.0f, amber, 4.0f, 10.0f, 16.0f, 3.0f);
        }
    }

    // The envelope line with its end ticks.
    if (lfoEnvelopeLineShown (c, note, k))
    {
        const auto colour = bandDrawn ? juce::Colour (0xfffbcb4f) : amber;
        const bool glowing = dragNotSpeed || state.envelopeGlowNoteId == note.id;
        const float gw = glowing ? 2.4f : 1.6f;
        const float from = juce::jmax (K + 2.0f, x0), to = juce::jmin (W - 2.0f, x1);
        if (to - from > 2.0f)
        {
            juce::Path path;
            if (lfo.depthPoints.empty())
            {
                path.startNewSubPath (from, spanY);
                path.lineTo (to, spanY);
            }
            else
            {
                bool started = false;
                for (int i = 0; i <= bandSamples; ++i)
                {
                    const float x = x0 + (x1 - x0) * (float) i / bandSamples;
                    if (x < from || x > to)
                        continue;
                    const juce::Point<float> p (x, line[(std::size_t) i]);
                    if (started)
                        path.lineTo (p);
                    else
                        path.startNewSubPath (p);
                    started = true;
                }
            }
            if (! path.isEmpty())
                dashedLine (g, path, colour, gw, glowing);
            g.setColour (colour);
            for (const float tick : { from + gw * 0.5f, to - gw * 0.5f })
            {
                const float y = lineYAt (line, x0, x1, tick);
                g.drawLine (tick, y, tick, y + 6.0f, gw);
            }
        }
    }

    // The speed handle and, while it is dragged, the cycle count.
    if (x1 >= K + 16.0f && x0 <= W - 16.0f)
    {
        const float h = juce::jlimit (K + 16.0f, W - 16.0f, (x0 + x1) * 0.5f);
        float bottom = lineYAt (line, x0, x1, h), top = bottom - 30.0f;
        if (! speedPanel.isEmpty() && top < speedPanel.getBottom() + 4.0f)
        {
            top = juce::jmin (speedPanel.getBottom() + 4.0f, bottom - 8.0f);
            bottom = juce::jmax (top + 26.0f, bottom);
        }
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
        g.drawLine (h + 1.2f, top, h + 1.2f, bottom, sw);
        g.setColour (accent2.withMultipliedAlpha (glowing ? 1.0f : 0.8f));
        g.drawLine (h, top, h, bottom, sw);
        g.drawLine (h - 5.0f, top + sw * 0.5f, h + 5.0f, top + sw * 0.5f, sw);
        if (speedDragged)
        {
            const auto text = juce::String (lfo.cycles, 1) + " cyc";
            const auto font = uikit::uiFontSemiBold (13.0f * u).withExtraKerningFactor (0.01f);
            const float tw = textWidth (font, text);
            const float tx = juce::jlimit (K, juce::jmax (K, W - (tw + 14.0f * u)), h + 9.0f * u);
            pill (g, text, tx, top - 4.0f * u, u, 13.0f, accent2, 5.0f, 14.0f, 20.0f, 4.0f);
        }
    }

    // The depth envelope's points of the LFO being edited.
    if (editing && bandDrawn)
        for (int i = 0; i < (int) lfo.depthPoints.size(); ++i)
        {
            const auto& p = lfo.depthPoints[(std::size_t) i];
            const double time = lfo.startTime + (lfo.endTime - lfo.startTime) * p.time;
            const float x = place.xAt (time);
            const float y = lineYAt (line, x0, x1, x);
            const bool selected = state.selectedEnvelopePoint == i;
            const float lfoWidth = geo.pixelsPerBeat() * (float) ((lfo.endTime - lfo.startTime) * note.lengthBeats);
            drawLfoEnvelopeHandles (g, lfo, i, { x, y }, lfoWidth, geo.rowHeight());
            g.setColour (at (juce::Colours::black, 0.6f));
            g.drawEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ x, y }), 2.2f);
            g.setColour (amber.brighter (selected ? 0.5f : 0.2f));
            g.drawEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre ({ x, y }), selected ? 2.2f : 1.7f);
            g.setColour (juce::Colours::white);
            g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre ({ x, y }));
            if (selected && ! state.envelopePointDragging)
            {
                const auto text = lfoEnvelopePointText (lfo, i, cents);
                const auto font = uikit::uiFontSemiBold (13.0f * u).withExtraKerningFactor (0.01f);
                const float tw = textWidth (font, text);
                const float tx = juce::jlimit (K, juce::jmax (K, W - (tw + 14.0f * u)), x + 10.0f * u);
                pill (g, text, tx, y - 26.0f * u, u, 13.0f, lighten (amber, 0.71428573f), 5.0f, 14.0f, 20.0f, 4.0f);
            }
        }
}
} // namespace

bool lfoDepthAnchor (const RollPaintContext& c, const model::NoteData& note, int k, LfoAnchor& anchor)
{
    if (! juce::isPositiveAndBelow (k, (int) note.pitchLfos.size()))
        return false;
    const auto& lfo = note.pitchLfos[(std::size_t) k];
    if (lfo.generatedPoints.empty())
        return false;
    const auto& geo = c.geometry;
    const NotePlace place (geo, note);
    float best = 1.0e9f;
    for (const auto& p : lfo.generatedPoints)
    {
        const float y = place.centreY + geo.semitonesToPixelsAt (place.base, p.pitch);
        if (y < best)
        {
            best = y;
            anchor.time = p.time;
        }
    }
    if (! std::isfinite (best))
        return false;
    const float K = (float) geo.keyboardWidth();
    anchor.x = place.xAt (anchor.time);
    if (anchor.x < K + 16.0f && place.xAt (lfo.endTime) > K + 24.0f)
        anchor.x = K + 16.0f;
    anchor.y = best - 18.0f;
    return true;
}

bool lfoScreenSpan (const RollPaintContext& c, const RollPaintMemory& m, const model::NoteData& note, int k, float& x0,
                    float& x1, float& y)
{
    LfoAnchor anchor;
    if (! lfoDepthAnchor (c, note, k, anchor))
        return false;
    const auto& lfo = note.pitchLfos[(std::size_t) k];
    const NotePlace place (c.geometry, note);
    x0 = place.xAt (lfo.startTime);
    x1 = place.xAt (lfo.endTime);
    if (! m.lfoAnchors.get (note.id, k, y))
    {
        const float lw = note.lineWidth < 0.0f ? c.state.look.noteWidthFactor : note.lineWidth;
        y = anchor.y - c.geometry.rowHeight() * lw * 0.5f;
    }
    return true;
}

bool lfoEnvelopeLineShown (const RollPaintContext& c, const model::NoteData& note, int k)
{
    const auto& lfo = c.state.lfo;
    if (lfo.envelopeEdit.is (note.id, k) || lfo.dragged.is (note.id, k))
        return true;
    if (! juce::isPositiveAndBelow (k, (int) note.pitchLfos.size()))
        return false;
    const auto& points = c.state.selection.points;
    const auto [first, last] = points.ofNote (note.id);
    const auto& p = note.pitchLfos[(std::size_t) k];
    for (auto it = first; it != last; ++it)
    {
        const int i = it->second;
        if (i == p.startAnchor || i == p.endAnchor)
            return true;
        if (juce::isPositiveAndBelow (i, (int) note.pitchPoints.size()))
        {
            const double t = note.pitchPoints[(std::size_t) i].time;
            if (t >= p.startTime && t <= p.endTime)
                return true;
        }
    }
    return false;
}

juce::String lfoDepthLabel (const model::PitchLfo& lfo, bool cents)
{
    double largest = lfo.depthPoints.empty() ? 1.0 : 0.0;
    for (const auto& p : lfo.depthPoints)
        largest = juce::jmax (largest, juce::jlimit (0.0, 1.0, p.pitch));
    const double t = largest * lfo.depth;
    const juce::String plusMinus (juce::CharPointer_UTF8 ("\xc2\xb1"));
    if (cents)
        return plusMinus + juce::String (t * 100.0, 1) + juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));
    return plusMinus + juce::String (t, 2) + " st";
}

juce::Rectangle<int> drawLfoDepthHandles (const RollPaintContext& c, RollPaintMemory& m)
{
    const auto& geo = c.geometry;
    if (! geo.hasGrid() || c.layout.grid.isEmpty())
        return {};
    drawLinkBadges (c, m);
    juce::Graphics::ScopedSaveState save (c.g);
    clipToRevealed (c);
    drawRails (c);

    const auto& state = c.state;
    const auto& sel = state.selection;
    const auto inFocus = [&] (const model::NoteData& n) {
        return ! n.ghosted && ! n.pitchLfos.empty()
               && (state.lfo.envelopeEdit.noteId == n.id || sel.primaryId == n.id || sel.notes.contains (n.id));
    };
    for (const auto* n : m.inView)
        if (inFocus (*n))
            for (int k = 0; k < (int) n->pitchLfos.size(); ++k)
                drawOneLfo (c, m, *n, k);
    return c.layout.grid.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
