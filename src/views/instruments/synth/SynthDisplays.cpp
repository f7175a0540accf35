/*
 * Paints the oscillator, unison, envelope and filter pictures of the synth panel straight from the
 * synth's current settings and sounding voices. The envelope and filter boxes are each split in
 * two: one function draws the shape the settings give, the other lays the sounding notes over it.
 * Both halves must be given the same box, because they derive their geometry from it separately:
 * the envelope pair through envelopeLayout, the filter pair through responsePath and the same
 * inset. What outlives a paint is held by the caller: the release area and handle position in
 * SynthPanelState, and the list of kept curves.
 */
#include "views/instruments/synth/SynthDisplays.h"

#include "instruments/BuiltInSynthControls.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "views/instruments/common/FilterResponse.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/synth/SynthPaintKit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace glimmerkey::views::SynthDisplays
{
namespace
{
using Rect = juce::Rectangle<float>;
// Sets the decay curve's steepness: after a full decay stretch the distance to sustain has shrunk
// to 1/1000. drawEnvelopeGraph uses it to draw the curve and drawEnvelopePlayPosition to invert
// it, so both must share this one value.
constexpr double fallToThousandth = 6.907755; // ln 1000


/** The outline of a graph y(x) (a path of straight segments left to right) drawn as a line
    `thickness` wide: a ribbon whose vertical half-height follows the local slope, the same band a
    stroke gives without the stroker's join outline, which made up most of the cost of the filter
    display's up to 17 curves a frame. */
juce::Path graphLineRibbon (const juce::Path& graph, float thickness)
{
    // Collects the vertices of the graph. Only subpath starts and straight segments are kept, so a
    // curved segment would drop out, and several subpaths would be joined into one band.
    std::vector<juce::Point<float>> points;
    points.reserve (512);
    for (juce::Path::Iterator it (graph); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    const size_t n = points.size();
    // A slope needs two points. With fewer the result is an empty path, and filling that paints
    // nothing.
    if (n < 2)
        return {};
    std::vector<float> half (n);
    for (size_t i = 0; i < n; ++i)
    {
        // The slope at a point is taken between its two neighbours, which smooths the band across
        // corners. The first and last points have one neighbour and use themselves as the other.
        const auto& a = points[i > 0 ? i - 1 : i];
        const auto& b = points[i + 1 < n ? i + 1 : i];
        // The floor keeps the division finite when the neighbours share an x. The points must run
        // left to right, since a negative dx would be replaced by the floor as well.
        const float dx = juce::jmax (b.x - a.x, 0.001f), slope = (b.y - a.y) / dx;
        // A band of thickness t measured across a sloping line is t * sqrt(1 + slope^2) tall
        // measured vertically. At thickness 2 and slope 1 the half-height is 1.414 rather than 1,
        // so steep parts don't look thinner than flat ones.
        half[i] = 0.5f * thickness * std::sqrt (1.0f + slope * slope);
    }
    juce::Path ribbon;
    // Room for 2n points, the upper and the lower edge, at three floats a point, plus the closing
    // marker.
    ribbon.preallocateSpace ((int) (6 * n + 4));
    ribbon.startNewSubPath (points[0].x, points[0].y - half[0]);
    for (size_t i = 1; i < n; ++i)
        ribbon.lineTo (points[i].x, points[i].y - half[i]);
    // The lower edge runs back from right to left, so that the two edges form one closed outline.
    // The decrement sits inside the test because i is unsigned and could not go below zero to end
    // the loop.
    for (size_t i = n; i-- > 0;)
        ribbon.lineTo (points[i].x, points[i].y + half[i]);
    ribbon.closeSubPath();
    return ribbon;
}

// Stands in for strokePath on curves that are graphs of x. The current colour of g applies, so set
// it first.
void drawGraphLine (juce::Graphics& g, const juce::Path& graph, float thickness)
{
    g.fillPath (graphLineRibbon (graph, thickness));
}
} // namespace

// Spaces n voices evenly about the centre. Three voices give -1, 0 and 0.97; four give -1, -1/3,
// 0.323 and 0.97. drawUnison uses it for both the detune bars and the stereo dots.
double unisonSpreadPosition (int i, int n) noexcept
{
    // A single voice sits in the centre. This also keeps n = 1 away from the divisions by n - 1
    // below.
    if (n <= 1)
        return 0.0;
    double t;
    // An odd count has a voice exactly at 0. An even count has none there, so its two middle
    // voices straddle the centre at -1/(n - 1) and 1/(n - 1), before the factor for positive
    // positions.
    if (n % 2 == 1)
        t = (i - (n - 1) / 2.0) / ((n - 1) / 2.0);
    else
        t = (2.0 * (i - n / 2) + 1.0) / (n - 1);
    return t > 0.0 ? t * 0.97 : t;
}

void drawWaveform (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, Rect box)
{
    const float bx = box.getX(), by = box.getY(), bw = box.getWidth(), bh = box.getHeight();
    const float cy = by + bh / 2.0f;
    // Without a table the curve is left out, but the zero line and phase marker are still drawn.
    if (const auto table = synth.layerTable (0))
    {
        const int n = (int) (bw - 6.0f);
        juce::Path wave;
        wave.preallocateSpace (3 * n + 3);
        for (int i = 0; i < n; ++i)
        {
            // One sample per unit of width, at phase i / width, so a whole cycle spans the box
            // less its 3-unit margins. The phase marker below uses the same mapping and therefore
            // points at the matching spot of the curve.
            const float v = table->readFrameCubic ((double) i / (bw - 6.0f), 3);
            // A sample of 1 reaches 36% of the box height above the centre line. The limit of 1.5
            // stops a table that overshoots from running far out of the box.
            const juce::Point<float> p (bx + 3.0f + (float) i, cy - 0.36f * bh * juce::jlimit (-1.5f, 1.5f, v));
            if (i == 0)
                wave.startNewSubPath (p);
            else
                wave.lineTo (p);
        }
        g.setColour (juce::Colour (0xff44dd66));
        drawGraphLine (g, wave, 2.0f);
        // A second pass over the same curve, wider and nearly transparent, gives the line its
        // glow.
        g.setColour (juce::Colour (0xff22c55e).withAlpha (0.12f));
        drawGraphLine (g, wave, 5.0f);
    }
    g.setColour (juce::Colour (0x20ffffffu));
    g.fillRect (bx + 3.0f, (float) (int) cy, bw - 6.0f, 1.0f);

    const double phase = juce::jlimit (0.0, 1.0, synth.settings().phase.load());
    const float px = bx + 3.0f + (bw - 6.0f) * (float) phase;
    g.setColour (juce::Colour (0xb2fbbf24u));
    g.fillRect ((float) (int) px, by + 3.0f, 1.0f, bh - 6.0f);
    juce::Path marker;
    marker.addTriangle (px - 3.0f, by + 2.0f, px + 3.0f, by + 2.0f, px, by + 7.0f);
    g.setColour (juce::Colour (0xfffbbf24));
    g.fillPath (marker);
    const auto font = scaleFontForUi (uikit::uiFont (7.0f));
    // The phase is shown in whole degrees, cut off rather than rounded: 0.25 reads 90 and 0.999
    // reads 359.
    const auto label = juce::String ((int) (phase * 360.0)) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
    const float lw = juce::jmax (font.getStringWidthFloat (label) + 4.0f, 28.0f);
    g.setFont (font);
    g.setColour (juce::Colour (0x99fbbf24u));
    g.drawText (label, Rect ((float) (int) (px - lw / 2.0f), (float) (int) (by + bh - 12.0f), lw, 10.0f), juce::Justification::centred, false);
}

void drawUnison (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, Rect box)
{
    const auto& a = synth.settings().layers[0];
    // Zero voices is a legal outcome here: both loops are skipped and just the centre line and
    // cent labels remain.
    const int n = juce::jlimit (0, 16, a.unisonVoices.load());
    const double det = a.unisonDetune.load(), b = a.unisonBlend.load(), wd = a.unisonWidth.load();
    const float bx = box.getX(), by = box.getY(), bw = box.getWidth(), bh = box.getHeight();
    const float cx = bx + bw / 2.0f, bottom = by + bh;
    g.setColour (juce::Colour (0x18ffffffu));
    g.fillRect ((float) (int) cx, by + 2.0f, 1.0f, bh - 4.0f);

    // Gains of the centre voices and the side voices as functions of the blend b. At b = 0 they
    // are about 0.998 and 0.044, at b = 1 about 0.444 and 0.591, so the sides overtake the centre
    // as the blend rises.
    const double gc = 0.99785 - 0.55366 * b, gs = 1.2841 * b - 0.73764 * b * b + 0.044372;
    // Dividing by the larger gain makes the taller kind of bar fill the available height whatever
    // the blend. The bars therefore show the balance between centre and sides, not loudness.
    const double norm = juce::jmax (gc, gs, 0.05);
    // An even count has no voice at position 0, so both middle voices count as centre: for n = 4
    // these are voices 1 and 2.
    const auto isCentre = [n] (int i) {
        if (n == 1)
            return true;
        if (n % 2 == 1)
            return i == (n - 1) / 2;
        return i == n / 2 - 1 || i == n / 2;
    };
    for (int i = 0; i < n; ++i)
    {
        const bool centre = isCentre (i);
        const double sp = unisonSpreadPosition (i, n);
        // The cent value scales the spread linearly. At 100 cents the lowest voice stands 45% of
        // the box width left of the centre, at 50 cents 22.5%.
        const float x = juce::jlimit (bx, bx + bw, cx + (float) (det / 100.0 * sp * 0.45) * bw);
        // The 4-unit minimum keeps a nearly silent voice visible, such as the sides at blend 0.
        const float e = juce::jmax ((bh - 18.0f) * (float) ((centre ? gc : gs) / norm), 4.0f);
        g.setColour (juce::Colour (0xff22d3ee).withAlpha ((juce::uint8) (centre ? 255 : 178)));
        g.fillRoundedRectangle (x - 1.5f, bottom - 7.0f - e, 3.0f, e, 1.5f);
        g.fillEllipse (x - 3.0f, bottom - 7.0f - e - 3.5f, 6.0f, 6.0f);
    }
    g.setColour (juce::Colour (0x5922d3eeu));
    for (int i = 0; i < n; ++i)
    {
        // Maps the position to 0..1 across the top of the box, scaled by the width setting. At
        // width 0 every dot lands on the centre; at width 1 the lowest voice of several reaches
        // the left end.
        const double p = n == 1 ? 0.5 : 0.5 + 0.5 * wd * unisonSpreadPosition (i, n);
        synthpaint::disc (g, { bx + 10.0f + (bw - 20.0f) * (float) p, by + 7.0f }, 3.0f);
    }
    g.setFont (synthpaint::condensed (8.0f));
    g.setColour (juce::Colour (0xff5b6c84));
    const auto cents = juce::String ((int) det) + "ct";
    g.drawText ("-" + cents, Rect ((float) (int) bx + 2.0f, (float) (int) (bottom - 12.0f), 40.0f, 10.0f), juce::Justification::centredLeft, false);
    g.drawText ("+" + cents, Rect ((float) (int) (bx + bw - 42.0f), (float) (int) (bottom - 12.0f), 40.0f, 10.0f), juce::Justification::centredRight,
                false);
}

namespace
{
/** Where the envelope graph puts its stages inside a display box. */
struct EnvelopeLayout
{
    // S is the sustain level limited to 0..1 and c the exponent of the release curve. The w fields
    // are the stage widths, and xd, xs and xr are where decay, sustain and release begin.
    double S = 0.0, c = 0.0;
    float gx = 0.0f, gw = 0.0f, wa = 0.0f, wh = 0.0f, wdc = 0.0f, ws = 0.0f, wr = 0.0f;
    float xd = 0.0f, xs = 0.0f, xr = 0.0f, top = 0.0f, bottom = 0.0f, span = 0.0f;

    // Level 0 lies on the bottom edge and level 1 at `top`, since span equals bottom - top.
    float y (double level) const { return bottom - span * (float) level; }
};

// Shares the box width among the stages in proportion to their times. drawEnvelopeGraph and
// drawEnvelopePlayPosition each call it, so a change here moves the curve, the note dot and the
// letters together.
EnvelopeLayout envelopeLayout (const instruments::BuiltInSynthControls& synth, Rect box)
{
    const auto& p = synth.settings();
    const double A = juce::jmax (0.0, p.attack.load()), H = juce::jmax (0.0, p.hold.load()), D = juce::jmax (0.0, p.decay.load()),
                 R = juce::jmax (0.0, p.release.load());
    EnvelopeLayout l;
    l.S = juce::jlimit (0.0, 1.0, p.sustain.load());
    l.c = p.releaseCurve.load();
    l.gx = box.getX() + 3.0f;
    l.gw = box.getWidth() - 6.0f;
    const float gy = box.getY() + 3.0f, gh = box.getHeight() - 6.0f;
    // Sustain has no duration of its own, so it is given a nominal 0.2 s on the time axis.
    double T = A + H + D + R + 0.2;
    if (T < 0.001)
        T = 1.0;
    const float gw = l.gw;
    // Very short stages are widened to 4 units so they stay visible, while an attack or hold of
    // practically zero takes no width at all.
    float wa = A <= 0.0001 ? 0.0f : juce::jmax ((float) (A / T) * gw, 4.0f);
    float wh = juce::jmax ((float) (H / T) * gw, H > 0.0001 ? 4.0f : 0.0f);
    float wdc = juce::jmax ((float) (D / T) * gw, 4.0f), ws = juce::jmax ((float) (0.2 / T) * gw, 4.0f), wr = juce::jmax ((float) (R / T) * gw, 4.0f);
    // The minimum widths can push the sum past the graph width, so all stages are scaled back
    // together. With A 0.005, H 0, D 0.1 and R 0.05 s in 200 units, the attack grows from 2.8 to
    // 4, the sum is 201.2 and fit is 0.994. Decay, sustain and release have at least 4 units each,
    // so the divisor can't be zero.
    const float fit = gw / (wa + wh + wdc + ws + wr);
    l.wa = wa * fit, l.wh = wh * fit, l.wdc = wdc * fit, l.ws = ws * fit, l.wr = wr * fit;
    l.xd = l.gx + l.wa + l.wh, l.xs = l.xd + l.wdc, l.xr = l.xs + l.ws;
    l.top = gy + 2.0f, l.bottom = gy + gh, l.span = gh - 4.0f;
    return l;
}
} // namespace

void drawEnvelopeGraph (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, Rect box, SynthPanelState& state)
{
    const auto l = envelopeLayout (synth, box);
    const double S = l.S, c = l.c;
    const float gx = l.gx, wa = l.wa, wh = l.wh, wdc = l.wdc, wr = l.wr, xd = l.xd, xr = l.xr, top = l.top, bottom = l.bottom, span = l.span;
    const auto y = [&] (double level) { return l.y (level); };

    juce::Path path;
    path.startNewSubPath (gx, bottom);
    path.lineTo (gx + wa, top);
    path.lineTo (gx + wa + wh, top);
    for (int i = 1; i <= 16; ++i)
    {
        // k falls from 1 towards 0.001 over the 16 segments. With S = 0.7 the curve is already at
        // 0.709 halfway and ends at 0.7003, close enough to join the flat sustain line.
        const double k = std::exp (-fallToThousandth * i / 16.0);
        path.lineTo (xd + wdc * (float) i / 16.0f, y (k * (1.0 - S) + S));
    }
    path.lineTo (xr, y (S));
    // The release falls from S to 0 as (1 - t)^c. c = 1 gives a straight line, and a larger c
    // drops faster at first.
    for (int j = 1; j <= 16; ++j)
        path.lineTo (xr + wr * (float) j / 16.0f, y (S * std::pow (1.0 - j / 16.0, c)));
    // The fill is a copy closed down to the baseline. The outline itself stays open, so that no
    // line is stroked along the bottom.
    auto area = path;
    area.lineTo (xr + wr, bottom);
    area.lineTo (gx, bottom);
    area.closeSubPath();
    g.setColour (juce::Colour (0x1af59e0bu));
    g.fillPath (area);
    g.setColour (juce::Colour (0xccfbbf24u));
    g.strokePath (path, juce::PathStrokeType (1.8f));

    state.releaseArea = { xr, top, wr, bottom - top };
    // With next to no sustain the release is flat on the baseline and its curve has nothing to
    // show, so no handle is offered.
    if (S > 0.02)
    {
        // The handle sits on the release curve at half its time. With S = 0.7 and c = 2 that is a
        // level of 0.175.
        const juce::Point<float> h (xr + wr / 2.0f, bottom - (float) (std::pow (0.5, c) * S) * span);
        state.releaseHandlePos = h;
        // Dragging keeps the handle lit even when the pointer has moved more than 9 units away
        // from it.
        const bool hot = state.releaseHandleDragging || state.mousePos.getDistanceFrom (h) < 9.0f;
        const auto diamond = uikit::diamondPath (h, hot ? 6.5f : 5.2f);
        g.setColour (juce::Colour (0xff0d1322));
        g.fillPath (diamond);
        g.setColour (juce::Colour (0xfffbbf24).withAlpha ((juce::uint8) (hot ? 255 : 204)));
        g.strokePath (diamond, juce::PathStrokeType (1.5f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (hot ? 255 : 191)));
        synthpaint::disc (g, h, 3.0f);
    }
    else
    {
        // Parks the handle away from the graph. Leaving the previous position would keep a stale
        // handle in the state although none is drawn.
        state.releaseHandlePos = { -100.0f, -100.0f };
    }
}

void drawEnvelopePlayPosition (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, Rect box)
{
    const auto l = envelopeLayout (synth, box);
    const double S = l.S;
    const float gx = l.gx, gw = l.gw, wa = l.wa, wh = l.wh, wdc = l.wdc, ws = l.ws, wr = l.wr, xd = l.xd, xs = l.xs, xr = l.xr;
    const float bottom = l.bottom, span = l.span;
    // No dot is drawn when no voice is sounding or the voice's envelope is in stage 0.
    if (const auto* v = synth.lastSoundingVoice(); v != nullptr && v->ampEnvelope().stage() != 0)
    {
        const auto& env = v->ampEnvelope();
        const double X = juce::jlimit (0.0, 1.0, env.level());
        float x = gx;
        switch (env.stage())
        {
            // The attack is drawn as a straight rise, so the level itself is the fraction of the
            // attack width covered.
            case 1: x = gx + (float) X * wa; break;
            case 2: x = gx + wa + wh / 2.0f; break;
            case 3:
            {
                // The inverse of the decay curve: it recovers the elapsed fraction from the level.
                // With S = 0.7 and X = 0.73 it is ln(0.3 / 0.03) / ln 1000, a third of the way.
                // The 0.0001 floors keep the logarithm defined when the level has reached sustain
                // or S is 1.
                const double gpos = std::log (juce::jmax (1.0 - S, 0.0001) / juce::jmax (X - S, 0.0001)) / fallToThousandth;
                x = xd + (float) juce::jlimit (0.0, 1.0, gpos) * wdc;
                break;
            }
            // Hold and sustain are flat, and their level says nothing about elapsed time, so the
            // dot rests in the middle of the stage.
            case 4: x = xs + ws / 2.0f; break;
            // A quick release stays at the start of the release stretch and just sinks with its
            // level, while a normal one travels along it.
            default: x = xr + (float) juce::jlimit (0.0, 1.0, env.isQuickRelease() ? 0.0 : env.releaseFraction()) * wr; break;
        }
        const juce::Point<float> at (juce::jlimit (gx, gx + gw, x), bottom - (float) X * span);
        g.setColour (juce::Colour (0xfffbbf24));
        synthpaint::disc (g, at, 6.0f);
        g.setColour (juce::Colour (0x4cf59e0bu));
        synthpaint::disc (g, at, 12.0f);
    }

    const auto font = synthpaint::condensed (7.5f);
    g.setFont (font);
    g.setColour (juce::Colour (0xff5b6c84));
    const float labelTop = (float) (int) (bottom + 1.0f);
    g.drawText ("A", Rect ((float) (int) gx, labelTop, wa, 10.0f), juce::Justification::centred, false);
    // Hold can be zero or very narrow, so its letter appears only if it fits with 2 units to
    // spare.
    if (wh >= font.getStringWidthFloat ("H") + 2.0f)
        g.drawText ("H", Rect ((float) (int) (gx + wa), labelTop, wh, 10.0f), juce::Justification::centred, false);
    g.drawText ("D", Rect ((float) (int) xd, labelTop, wdc, 10.0f), juce::Justification::centred, false);
    g.drawText ("S", Rect ((float) (int) xs, labelTop, ws, 10.0f), juce::Justification::centred, false);
    g.drawText ("R", Rect ((float) (int) xr, labelTop, (float) (int) wr, 10.0f), juce::Justification::centred, false);
}

namespace
{
/** The frequency of each column of a response display and its warping: the same for every
    curve drawn across the same width. */
struct ResponseColumns
{
    // Spreads 20 Hz up to just below 20 kHz logarithmically over n columns: column 0 is 20 Hz and
    // column n / 2 about 632 Hz. A width of zero or less leaves both lists empty. The rate given
    // to warp is the same 48000.0 that responsePath gives FilterMagnitude, so change the two
    // together.
    explicit ResponseColumns (int n)
    {
        frequency.resize ((size_t) juce::jmax (0, n));
        warped.resize (frequency.size());
        for (int i = 0; i < n; ++i)
        {
            frequency[(size_t) i] = 20.0 * std::pow (1000.0, (double) i / n);
            warped[(size_t) i] = FilterMagnitude::warp (frequency[(size_t) i], 48000.0);
        }
    }
    std::vector<double> frequency, warped;
};

// Evaluates one filter at every column and returns an open path with one point per unit. Its
// callers turn it into a filled area, a line or a ribbon.
juce::Path responsePath (const ResponseColumns& columns, Rect inner, int type, double cutoff, double resonance, double mix)
{
    const int n = (int) columns.frequency.size();
    const float cy = inner.getCentreY();
    const FilterMagnitude filter (type, cutoff, resonance, 48000.0);
    juce::Path path;
    path.preallocateSpace (3 * n + 8);
    for (int i = 0; i < n; ++i)
    {
        const double db = filter.db (columns.frequency[(size_t) i], columns.warped[(size_t) i]);
        // Unmixed, the level is the filter's own (and at most 60 dB down, as the mix's floor has it).
        double level = juce::jmax (db, -60.0);
        if (mix != 1.0)
        {
            // Dry and wet are summed as linear gains, not in dB. A mix of 0.5 with the filter 60
            // dB down gives 0.5005, about -6 dB, so the dry signal keeps the curve from dropping
            // further. The floor of 0.001 avoids the logarithm of zero.
            const double mixed = mix * std::pow (10.0, db / 20.0) + (1.0 - mix);
            level = 20.0 * std::log10 (juce::jmax (mixed, 0.001));
        }
        level = juce::jlimit (-24.0, 18.0, level);
        // 0 dB lies on the centre line, where drawFilterVoiceCurves draws its rule. The top limit
        // of 18 dB is 33.75% of the height above it, the bottom limit of -24 dB 45% below.
        const juce::Point<float> p (inner.getX() + (float) i, cy - inner.getHeight() * 0.45f * (float) (level / 24.0));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    return path;
}
} // namespace

juce::Path buildFilterResponsePath (Rect inner, int type, double cutoff, double resonance, double mix)
{
    return responsePath (ResponseColumns ((int) inner.getWidth()), inner, type, cutoff, resonance, mix);
}

void drawFilterResponse (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, Rect box)
{
    const auto& p = synth.settings();
    const Rect inner = box.reduced (3.0f);
    const double cut = p.cutoff.load(), res = p.resonance.load(), mix = juce::jlimit (0.0, 1.0, p.filterMix.load());
    const int type = p.filterType.load();
    const bool on = p.filterOn.load();
    const juce::Colour blue (0xff3b82f6);

    const auto curve = buildFilterResponsePath (inner, type, cut, res, mix);
    // A box too narrow for even one column gives an empty path, which has no area to close.
    if (! curve.isEmpty())
    {
        auto area = curve;
        area.lineTo (inner.getRight(), inner.getBottom());
        area.lineTo (inner.getX(), inner.getBottom());
        area.closeSubPath();
        // A bypassed filter still shows its curve, faintly, so the settings can be read while it
        // is off.
        g.setColour (blue.withAlpha (on ? 0.1f : 0.04f));
        g.fillPath (area);
        // Drive tints the line from blue towards amber, by at most 45% when drive is 1 or below.
        g.setColour (blue.interpolatedWith (juce::Colour (0xfff59e0b), (float) juce::jlimit (0.0, 1.0, p.drive.load() * 0.45))
                         .withAlpha (on ? 0.7f : 0.25f));
        drawGraphLine (g, curve, 1.5f);
    }
}

void drawFilterVoiceCurves (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, Rect box, std::vector<KeptCurve>& kept)
{
    const auto& p = synth.settings();
    const Rect inner = box.reduced (3.0f);
    const double cut = p.cutoff.load(), res = p.resonance.load(), mix = juce::jlimit (0.0, 1.0, p.filterMix.load());
    const int type = p.filterType.load();
    const bool on = p.filterOn.load();
    if (on)
    {
        instruments::BuiltInSynthControls::Readouts cutoffs;
        const int count = synth.voiceReadouts (2, cutoffs);
        // Built when the first curve is missing from `kept`, then shared by the others. A frame in
        // which every note reuses its curve computes no columns at all.
        std::optional<ResponseColumns> columns;
        std::vector<KeptCurve> drawn;
        g.setColour (juce::Colour (0x737dd3fcu));
        for (int i = 0; i < count; ++i)
        {
            const double t = cutoffs[(size_t) i];
            // Skips voices whose cutoff is within about 2% of the knob's, since their curve would
            // lie on the main one: at 1000 Hz anything between roughly 980 and 1020 Hz. Testing
            // the negated condition also rejects a readout that is not a number.
            if (! (std::isfinite (t) && t > 0.0 && std::abs (std::log (t / juce::jmax (cut, 1.0))) >= 0.02))
                continue;
            // A held note whose cutoff has not moved keeps the curve it had last frame.
            KeptCurve curve { type, t, res, mix, inner, {} };
            // The comparison is exact and covers the values that shape the curve. A new input to
            // responsePath has to join KeptCurve and this test, or notes would go on showing
            // outdated curves.
            const auto same = std::find_if (kept.begin(), kept.end(), [&] (const KeptCurve& k) {
                return k.type == curve.type && k.cutoff == curve.cutoff && k.resonance == curve.resonance && k.mix == curve.mix && k.inner == curve.inner;
            });
            if (same != kept.end())
            {
                // Copied rather than moved, because another voice with the same cutoff may look up
                // the same entry later in this loop.
                curve.ribbon = same->ribbon;
            }
            else
            {
                if (! columns)
                    columns.emplace ((int) inner.getWidth());
                curve.ribbon = graphLineRibbon (responsePath (*columns, inner, type, t, res, mix), 1.1f);
            }
            g.fillPath (curve.ribbon);
            drawn.push_back (std::move (curve));
        }
        // Keeps just this frame's curves, so those of ended or moved notes are dropped and the
        // list can't outgrow the number of voices read.
        kept = std::move (drawn);
    }
    else
    {
        kept.clear();
    }
    g.setColour (juce::Colour (0x15ffffffu));
    g.fillRect (inner.getX(), (float) (int) inner.getCentreY(), inner.getWidth(), 1.0f);
    // The inverse of the column frequencies: 20 Hz gives 0, 632 Hz about 0.5 and 20 kHz gives 1.
    // Both must use the same range for the line to meet the curve at the cutoff.
    const double cutPos = std::log (juce::jmax (cut, 1.0) / 20.0) / std::log (1000.0);
    g.setColour (juce::Colour (0x4c3b82f6u));
    g.fillRect ((float) (int) (inner.getX() + inner.getWidth() * (float) juce::jlimit (0.0, 1.0, cutPos)), inner.getY(), 1.0f, inner.getHeight());
}
} // namespace glimmerkey::views::SynthDisplays
