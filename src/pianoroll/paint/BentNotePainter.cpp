/*
 * Paints the body of a note whose pitch moves, as a ribbon along its curve. prepare turns the note
 * into a RibbonInput, cuts it to the visible stretch and chooses between two builders; draw builds
 * the outline, collects the fill layers and passes them to the body store in RollPaintMemory. An
 * envelope ribbon may get shading bands, a mitred one gets a centre line. The path, layers and
 * band path are shared scratch in that memory, overwritten by each note, so notes are drawn one
 * after another.
 */
#include "pianoroll/paint/BentNotePainter.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/LfoBandGeometry.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintFrame.h"
#include "pianoroll/paint/RollPaintMemory.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Sampling steps for a curve S pixels wide: 15 gives 5, 60 gives 10, 200 gives 50 unless
// maxSegments is lower. The last case is limited before the cast, so a very wide note cannot
// overflow the int.
int centreSegments (float S) noexcept
{
    if (S < 20.0f)
        return juce::jmax (4, (int) (S / 3.0f));
    if (S < 100.0f)
        return (int) (S / 6.0f);
    return (int) juce::jmin ((float) MitredRibbon::maxSegments, S * 0.25f);
}
} // namespace

bool BentNotePainter::prepare (const model::NoteData& note, const PaintFrame& frame, float x0, float w, float rowTop,
                               float rowH, RibbonInput& in, bool& envelopeShape) const
{
    if (note.pitchPoints.empty())
        return false;
    in = ribbonOnRow (note, geometry, rowTop, rowH,
                      { frame.noteThickness, frame.edoGrid, frame.pitchStep, frame.widthSource });
    // Times are fractions of the note, and the ribbon starts at the first pitch point. With x0 =
    // 100, w = 200 and a first point at 0.25, it starts at 150 with 150 pixels and f = 0.75 left.
    in.t0 = note.pitchPoints.front().time;
    in.f = 1.0 - in.t0;
    in.xs = x0 + w * (float) in.t0;
    in.span = x0 + w - in.xs;
    in.segments = centreSegments (in.span);

    int P = (int) note.pitchPoints.size();
    for (const auto& lfo : note.pitchLfos)
        P += (int) lfo.generatedPoints.size();
    in.pointCount = P;
    double Dw = -1.0;
    for (const auto& lfo : note.pitchLfos)
    {
        const double range = lfo.endTime - lfo.startTime;
        if (range > 1.0e-9 && lfo.cycles > 0.0 && in.f > 0.0)
        {
            // Pixels per LFO cycle; the tightest LFO decides. A range of 0.5 with 10 cycles over a
            // span of 200 (f = 1) gives 10.
            const double spacing = range / in.f * in.span / lfo.cycles;
            Dw = Dw < 0.0 ? spacing : juce::jmin (Dw, spacing);
        }
    }
    // Without a usable LFO the spacing is estimated from the points: 5 points over 100 pixels give
    // 80. The huge fallback means nothing is tight.
    if (Dw < 0.0)
        Dw = (P > 1 && in.span > 0.0f) ? 4.0 * (in.span / P) : 4.0e9;
    in.lfoSpacing = Dw;

    // Only the part of the curve within 32 px of the grid is sampled.
    if (in.f > 1.0e-9 && in.span > 4.0f)
    {
        const float L = juce::jmax (in.xs, grid.getX() - 32.0f);
        const float R = juce::jmin (in.xs + in.span, grid.getRight() + 32.0f);
        if (R <= L)
            return false; // the whole curve lies out of sight
        if (in.span * 0.98f > R - L)
        {
            // The order matters: t0 needs the old f, xs and span, and f the old span. For a span
            // of 2000 from -1000 and a grid from 0 to 400, t0 goes from 0 to 0.484, f from 1 to
            // 0.232 and the span to 464. Pixels per unit of time stay the same, so lfoSpacing
            // remains valid.
            in.t0 = in.t0 + in.f * (L - in.xs) / in.span;
            in.f = in.f * (R - L) / in.span;
            in.xs = L;
            in.span = R - L;
            in.segments = centreSegments (in.span);
        }
    }

    // A ribbon without a width curve takes the envelope. One with a width curve is mitred unless
    // its wiggles are closer than 8 pixels.
    envelopeShape = ! in.widthCurve || (in.span >= 4.0f && in.f > 1.0e-9 && Dw < 8.0);
    return true;
}

void BentNotePainter::draw (juce::Graphics& g, const NoteFill& fill, bool selected, float x0, float w, float rowTop,
                            float rowH) const
{
    const auto& note = fill.note;
    const auto& frame = fill.frame;
    RibbonInput in;
    bool envelopeShape = true;
    if (! prepare (note, frame, x0, w, rowTop, rowH, in, envelopeShape))
        return;

    auto& path = memory.path;
    if (envelopeShape)
        memory.envelope.build (in, path);
    else
        memory.mitred.build (in, path);
    if (path.isEmpty())
        return;

    // Fills build their edge tables over the whole clip: they are cut to the ribbon and its shadow.
    const auto cut = path.getBounds().expanded (4.0f).getUnion (path.getBounds().translated (2.5f, 2.5f).expanded (2.0f))
                         .getSmallestIntegerContainer();
    // A body wholly outside the clip (above or below a view of long notes) would only be clipped
    // away, after its layers were recorded, hashed and looked up.
    if (! g.clipRegionIntersects (cut))
        return;

    auto& layers = memory.bodyLayers;
    layers.clear();
    const float a = fill.alpha;
    layers.add (juce::FillType (at (juce::Colours::black, a * 0.22f)), path, juce::AffineTransform::translation (2.5f, 2.5f));
    fill.addShapeLayers (layers, path, selected, { x0, rowTop, w, rowH }, rowTop, rowTop + rowH);
    const bool shaded = envelopeShape && frame.shadingDepth >= 0.01f;
    if (shaded)
        // The bands follow the ribbon's edges, which its outline holds: with these values they
        // are what the outline alone decides, so a kept picture is matched without building them.
        layers.setFinishKey ({ (float) frame.bentNoteShading, frame.shadingDepth, in.thickness, a });
    else if (! envelopeShape)
        addCentreLine (layers, in, a, g.getInternalContext().getPhysicalPixelScaleFactor());

    memory.bodies.drawCut (g, layers, cut, [&] (juce::Graphics& to) {
        if (shaded)
            drawShading (to, in.thickness, a, frame);
    });
}

// Reads the columns left by the last envelope build, so it must run before another note is built
// and only for an envelope ribbon.
void BentNotePainter::drawShading (juce::Graphics& g, float thickness, float a, const PaintFrame& frame) const
{
    const float depth = frame.shadingDepth;
    const auto& xs = memory.envelope.columnX();
    const auto& top = memory.envelope.topEdge();
    const auto& bottom = memory.envelope.bottomEdge();
    const int n = (int) xs.size();
    auto& band = memory.bandPath;
    const auto addBand = [&] (float amount, float fraction, bool upper, juce::Colour colour) {
        band.clear();
        band.preallocateSpace (3 * (2 * n + 2));
        for (int i = 0; i < n; ++i)
        {
            const float y = upper ? top[(size_t) i] : bottom[(size_t) i];
            if (i == 0)
                band.startNewSubPath (xs[0], y);
            else
                band.lineTo (xs[(size_t) i], y);
        }
        for (int i = n - 1; i >= 0; --i)
        {
            // A band thins where the ribbon does: at a height of 10 with fraction 0.5, an amount
            // of 6 is cut to 5. The fractions of facing bands add up to 1 at most, so they never
            // cross.
            const float inset = juce::jmin ((bottom[(size_t) i] - top[(size_t) i]) * fraction, amount);
            band.lineTo (xs[(size_t) i], upper ? top[(size_t) i] + inset : bottom[(size_t) i] - inset);
        }
        band.closeSubPath();
        g.setColour (colour);
        g.fillPath (band);
    };
    const float th = thickness;
    // A thickness of 10 gives 4.2 and 3; the caps of 6 and 4.5 take over from about 15.
    const float ta = juce::jmin (th * 0.42f, 6.0f), tb = juce::jmin (th * 0.3f, 4.5f);
    const auto white = [a] (float k) { return at (juce::Colours::white, a * k); };
    const auto black = [a] (float k) { return at (juce::Colours::black, a * k); };
    switch (frame.bentNoteShading)
    {
        case 1:
            addBand (depth, 0.5f, true, white (0.3f));
            addBand (1.5f * depth, 0.5f, false, black (0.28f));
            break;
        case 2:
            addBand (ta * depth, 0.45f, true, white (0.1f));
            // A narrower band over the same edge doubles the tint there, so the shading fades in
            // two steps.
            addBand (0.45f * ta * depth, 0.45f, true, white (0.1f));
            addBand (tb * depth, 0.35f, false, black (0.11f));
            addBand (0.45f * tb * depth, 0.35f, false, black (0.11f));
            break;
        // Any other value lands here; the two one-pixel rims do not scale with depth.
        default:
            addBand (ta * depth, 0.45f, true, white (0.2f));
            addBand (tb * depth, 0.35f, false, black (0.22f));
            addBand (1.0f, 0.5f, true, white (0.1f));
            addBand (1.0f, 0.5f, false, white (0.1f));
            break;
    }
}

void BentNotePainter::addCentreLine (NoteBodyLayers& layers, const RibbonInput& in, float a, float physicalScale) const
{
    // The mitred ribbon's centre line as a faint highlight.
    auto& line = memory.bandPath;
    line.clear();
    // At least one segment, so the divisions by c hold. The loop includes k = c, so the line
    // reaches the ribbon's end.
    const int c = juce::jmax (1, in.segments);
    const float step = in.span / (float) c;
    for (int k = 0; k <= c; ++k)
    {
        const float x = in.xs + (float) k * step;
        const float y = in.yAt (in.t0 + k * in.f / c);
        if (k == 0)
            line.startNewSubPath (x, y);
        else
            line.lineTo (x, y);
    }
    // What Graphics::strokePath fills, kept as a layer.
    juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (layers.add (juce::FillType (at (juce::Colours::white, a * 0.15f))), line, {},
                            physicalScale);
}
} // namespace glimmerkey::pianoroll
