/*
 * Turns a note's pitch curve and an LFO's span, depth and envelope into screen coordinates, which
 * the layout and the painter both use so that targets and drawing agree. Times on a note run from
 * 0 at its start to 1 at its end, while envelope times run from 0 to 1 over the LFO's span. A
 * smaller y is higher on screen, so a top is found with jmin. The band and the envelope line share
 * the same 49 sample times, so index k means the same moment in both.
 */
#include "pianoroll/paint/LfoBandGeometry.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLfoControlState.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
double depthEnvelopeAt (const model::PitchLfo& lfo, double s) noexcept
{
    // The clamp to 0..1 keeps the band from ever being wider than the LFO's depth; without points
    // the depth applies in full.
    return lfo.depthPoints.empty() ? 1.0 : juce::jlimit (0.0, 1.0, model::evaluateLfoEnvelope (lfo.depthPoints, s));
}

double lfoTimeAt (const model::PitchLfo& lfo, int k) noexcept
{
    // With a span of 0.2 to 0.6, k = 24 gives 0.4; k = 0 and k = 48 hit both ends.
    return lfo.startTime + (lfo.endTime - lfo.startTime) * ((double) k / lfoBandSamples);
}
} // namespace

RibbonInput ribbonOnRow (const model::NoteData& note, const RollGeometry& geometry, float rowTop, float rowH,
                         const RibbonLook& look)
{
    RibbonInput in;
    in.note = &note;
    in.geometry = &geometry;
    in.basePitch = note.effectivePitch();
    in.rowHeight = rowH;
    in.centreY = rowTop + rowH * 0.5f;
    in.widthSource = look.widthSource;
    in.widthCurve = hasWidthCurve (note, look.widthSource);
    // On an EDO grid the pen scales with one pitch step instead of the row: a 20 px row with a
    // step of 0.5 gives 10 px. A step above one semitone still counts as one row.
    const float rh = look.edoGrid ? juce::jmin (rowH, (float) look.pitchStep * rowH) : rowH;
    // A negative line width marks a note without its own.
    const float lw = note.lineWidth < 0.0f ? look.noteThickness : note.lineWidth;
    in.thickness = juce::jmax (1.5f, rh * lw);
    in.fullWidth = lw * rh * 1.4f;
    in.thinWidth = in.fullWidth * 0.02f;
    return in;
}

bool lfoCurveTop (const RibbonInput& in, const model::PitchLfo& lfo, float& top)
{
    // Stays at this huge value when no point falls in the span, which the test below turns into
    // false with `top` untouched.
    float best = 1.0e9f;
    // The tolerance keeps points that rounding puts just outside either end.
    for (const auto& gp : lfo.generatedPoints)
        if (gp.time >= lfo.startTime - 1.0e-6 && gp.time <= lfo.endTime + 1.0e-6)
            best = juce::jmin (best, in.centreY + in.offset (gp.pitch) - in.radiusAt (gp.time));
    if (! (best < 1.0e8f))
        return false;
    top = best;
    return true;
}

NoteScreenPlace::NoteScreenPlace (const RollGeometry& geo, const model::NoteData& n)
    : x (geo.beatToX (n.startBeat)), w (geo.pixelsPerBeat() * (float) n.lengthBeats),
      centreY (geo.pitchToY (n.effectivePitch()) + geo.rowHeight() * 0.5f), base (n.effectivePitch())
{
}

const std::vector<model::PitchPoint>& lfoCurveOf (const RollLfoControlState& lfoState, const model::NoteData& note)
{
    // The result refers into the preview or the note, so it must not outlive either of them.
    const auto& preview = lfoState.preview[0];
    return preview.live && preview.noteId == note.id ? preview.pitchPoints : note.pitchPoints;
}

LfoDepthBand lfoDepthBand (const RollGeometry& geo, const model::NoteData& note, const model::PitchLfo& lfo,
                           const std::vector<model::PitchPoint>& curve)
{
    LfoDepthBand band;
    const NoteScreenPlace place (geo, note);
    band.top = 1.0e9f;
    for (int k = 0; k <= lfoBandSamples; ++k)
    {
        const auto i = (std::size_t) k;
        const double time = lfoTimeAt (lfo, k);
        // Half the band's height in semitones: an envelope of 0.5 on a depth of 2 puts the edges 1
        // semitone above and below the curve.
        const double e = depthEnvelopeAt (lfo, (double) k / lfoBandSamples) * lfo.depth;
        const double centre = model::evaluatePitchCurve (curve, time);
        band.x[i] = place.xAt (time);
        band.upper[i] = place.centreY + geo.semitonesToPixelsAt (place.base, centre + e);
        band.lower[i] = place.centreY + geo.semitonesToPixelsAt (place.base, centre - e);
        band.top = juce::jmin (band.top, band.upper[i]);
    }
    return band;
}

LfoSamples lfoEnvelopeLine (const RollGeometry& geo, const model::NoteData& note, const model::PitchLfo& lfo,
                            const std::vector<model::PitchPoint>& curve, float spanY)
{
    LfoSamples ys {};
    if (lfo.depthPoints.empty())
    {
        ys.fill (spanY);
        return ys;
    }
    const NoteScreenPlace place (geo, note);
    float top = 1.0e9f;
    for (int k = 0; k <= lfoBandSamples; ++k)
    {
        const double value = model::evaluatePitchCurve (curve, lfoTimeAt (lfo, k))
                             + depthEnvelopeAt (lfo, (double) k / lfoBandSamples) * lfo.depth;
        ys[(std::size_t) k] = place.centreY + geo.semitonesToPixelsAt (place.base, value);
        top = juce::jmin (top, ys[(std::size_t) k]);
    }
    // Moves all samples by one amount, so the shape stays: with a top of 120 and a span y of 100
    // each y drops by 20, while a top of 90 is left as it is.
    if (top > spanY)
        for (auto& y : ys)
            y -= top - spanY;
    return ys;
}

float lfoLineYAt (const LfoSamples& ys, float x0, float x1, float x) noexcept
{
    // A span without width would divide by zero below.
    if (! (x1 > x0))
        return ys[0];
    const float u = juce::jlimit (0.0f, 1.0f, (x - x0) / (x1 - x0)) * lfoBandSamples;
    // Capped at 47 so that k + 1 stays inside the array; at the right end u is 48, and the
    // fraction of 1 yields the last sample.
    const int k = juce::jmin (lfoBandSamples - 1, (int) u);
    return ys[(std::size_t) k] + (ys[(std::size_t) k + 1] - ys[(std::size_t) k]) * (u - (float) k);
}

float lfoEndTickLength (const model::PitchLfo& lfo, const LfoSamples& line, float x0, float x1, float tickX,
                        bool atEnd) noexcept
{
    constexpr float shortTick = 6.0f;
    if (lfo.depthPoints.empty())
        return shortTick;
    const auto& point = atEnd ? lfo.depthPoints.back() : lfo.depthPoints.front();
    const float tickY = lfoLineYAt (line, x0, x1, tickX);
    const float pointY = lfoLineYAt (line, x0, x1, x0 + (x1 - x0) * (float) point.time);
    // With the tick at y 100, a point at 130 gives 22 px and a point at 110 gives the short 6 px.
    return pointY - tickY > 12.0f ? pointY - 8.0f - tickY : shortTick;
}

bool lfoDepthAnchor (const RollGeometry& geo, const model::NoteData& note, int k, LfoAnchor& anchor)
{
    if (! juce::isPositiveAndBelow (k, (int) note.pitchLfos.size()))
        return false;
    const auto& lfo = note.pitchLfos[(std::size_t) k];
    if (lfo.generatedPoints.empty())
        return false;
    const NoteScreenPlace place (geo, note);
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
    // An LFO that ends within 24 px of the keys keeps its x behind them. Only x moves; the time
    // stays that of the highest point.
    if (anchor.x < K + 16.0f && place.xAt (lfo.endTime) > K + 24.0f)
        anchor.x = K + 16.0f;
    anchor.y = best - 18.0f;
    return true;
}
} // namespace glimmerkey::pianoroll
