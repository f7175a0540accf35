/*
 * Turns a bent note's pitch curve into one closed outline of varying thickness. The build samples
 * the centre line and the width source at evenly spaced points, smooths the widths, pushes every
 * point out to both sides, then joins the two edges into a single path. Each stage reads the
 * buffers filled by the one before, so their order matters. The buffers are overwritten by the
 * next build.
 */
#include "pianoroll/paint/MitredRibbon.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Coinciding points have no direction, and dividing by their length would put NaN into the path.
juce::Point<float> unitOr (juce::Point<float> v, juce::Point<float> fallback) noexcept
{
    const float len = v.getDistanceFromOrigin();
    return len < 1.0e-6f ? fallback : v / len;
}
} // namespace

void MitredRibbon::build (const RibbonInput& in, juce::Path& path)
{
    path.clear();
    const auto& note = *in.note;
    const float S = in.span;
    const double f = in.f, t0 = in.t0;

    // The band's vertical extent, for the segment count.
    double pmax = 0.0, pmin = 0.0;
    // Both bounds start at zero, so the unbent pitch counts too: points at 1 and 3 give a range of
    // 3, not 2.
    for (const auto& pp : note.pitchPoints)
    {
        pmax = juce::jmax (pmax, pp.pitch);
        pmin = juce::jmin (pmin, pp.pitch);
    }
    for (const auto& lfo : note.pitchLfos)
        for (const auto& gp : lfo.generatedPoints)
        {
            pmax = juce::jmax (pmax, gp.pitch);
            pmin = juce::jmin (pmin, gp.pitch);
        }
    const double V = (double) in.rowHeight * (pmax - pmin);
    // About one segment per 3 px of width plus height: 300 px across and 60 px of bend ask for
    // 120. A result that is not finite counts as zero, which leaves the caller's count to decide.
    const double wanted = std::floor ((std::abs (V) + S) / 3.0);
    K = (int) juce::jmin ((double) maxSegments, juce::jmax ((double) in.segments, std::isfinite (wanted) ? wanted : 0.0));
    K = juce::jmax (1, K);
    const float s = S / (float) K;

    const size_t n = (size_t) K + 1;
    cx.resize (n);
    cy.resize (n);
    values.resize (n);
    smoothed.resize (n);
    for (int m = 0; m <= K; ++m)
    {
        const double u = t0 + m * f / K;
        cx[(size_t) m] = in.xs + (float) m * s;
        cy[(size_t) m] = in.yAt (u);
        const double beat = note.startBeat + u * note.lengthBeats;
        values[(size_t) m] = (float) widthSourceValue (note, in.widthSource, beat);
    }

    const float spacing = (K == 0 || S == 0.0f) ? juce::jmax (1.0f, S) : S / (float) K;
    if (spacing < 10.0f)
    {
        // Closer samples get a wider blur: 3 px apart gives d = 3, a bell curve over seven
        // samples. Indices past an end repeat the end value, and dividing by the weights keeps a
        // constant width unchanged.
        const int d = juce::jlimit (1, 6, (int) (10.0f / spacing));
        for (int m = 0; m <= K; ++m)
        {
            float sum = 0.0f, weights = 0.0f;
            for (int i = -d; i <= d; ++i)
            {
                const float w = std::exp (-(float) (i * i) / (2.0f * (float) (d * d)));
                sum += w * values[(size_t) juce::jlimit (0, K, m + i)];
                weights += w;
            }
            smoothed[(size_t) m] = sum / weights;
        }
    }
    else
        smoothed = values;

    ax.resize (n);
    ay.resize (n);
    bx.resize (n);
    by.resize (n);
    const juce::Point<float> right (1.0f, 0.0f);
    for (int m = 0; m <= K; ++m)
    {
        const juce::Point<float> c (cx[(size_t) m], cy[(size_t) m]);
        juce::Point<float> incoming, outgoing;
        if (m < K)
            outgoing = unitOr (juce::Point<float> (cx[(size_t) m + 1], cy[(size_t) m + 1]) - c, right);
        if (m > 0)
            incoming = unitOr (c - juce::Point<float> (cx[(size_t) m - 1], cy[(size_t) m - 1]), right);
        if (m == 0)
            incoming = outgoing;
        if (m == K)
            outgoing = incoming;
        // The edge is offset square to the bisector of the two segments. A full reversal cancels
        // the sum, so the outgoing direction stands in.
        const auto sum = incoming + outgoing;
        const auto T = sum.getDistanceFromOrigin() < 1.0e-6f ? outgoing : sum / sum.getDistanceFromOrigin();
        const float h = ((in.fullWidth - in.thinWidth) * smoothed[(size_t) m] + in.thinWidth) * 0.5f;
        const float dot = T.x * incoming.x + T.y * incoming.y;
        // Dividing by the cosine of half the turn keeps the band h from both segments: a right
        // angle gives about 1.41 * h. Sharper turns would shoot out into spikes, so from a cosine
        // of 0.5 down the offset stays at 2 * h.
        const float o = dot > 0.5f ? h / dot : 2.0f * h;
        ax[(size_t) m] = c.x - o * T.y;
        ay[(size_t) m] = c.y + o * T.x;
        bx[(size_t) m] = c.x + o * T.y;
        by[(size_t) m] = c.y - o * T.x;
    }

    const auto A = [this] (int m) { return juce::Point<float> (ax[(size_t) m], ay[(size_t) m]); };
    const auto B = [this] (int m) { return juce::Point<float> (bx[(size_t) m], by[(size_t) m]); };
    const auto C = [this] (int m) { return juce::Point<float> (cx[(size_t) m], cy[(size_t) m]); };

    path.preallocateSpace (7 * (2 * K + 8));
    if (K <= 2)
    {
        path.startNewSubPath (A (0));
        for (int m = 1; m <= K; ++m)
            path.lineTo (A (m));
        for (int m = K; m >= 0; --m)
            path.lineTo (B (m));
        path.closeSubPath();
        return;
    }

    path.startNewSubPath (A (0));
    path.lineTo ((A (0) + A (1)) * 0.5f);
    // Edge points serve as control points and the curve meets midway between them, so neighbouring
    // pieces share a tangent and no corner shows.
    for (int m = 1; m < K; ++m)
        path.quadraticTo (A (m), (A (m) + A (m + 1)) * 0.5f);
    path.lineTo (A (K));
    {
        // A cubic reaches three quarters of its handle length, so handles of 4/3 the radius bulge
        // by one radius: 6 px needs 8 px.
        const auto dir = unitOr (C (K) - C (K - 1), right);
        const float len = 1.3333f * A (K).getDistanceFrom (C (K));
        path.cubicTo (A (K) + dir * len, B (K) + dir * len, B (K));
    }
    path.lineTo ((B (K - 1) + B (K)) * 0.5f);
    for (int m = K - 1; m >= 1; --m)
        path.quadraticTo (B (m), (B (m) + B (m - 1)) * 0.5f);
    path.lineTo (B (0));
    {
        const auto dir = unitOr (C (0) - C (1), juce::Point<float> (-1.0f, 0.0f));
        const float len = 1.3333f * B (0).getDistanceFrom (C (0));
        path.cubicTo (B (0) + dir * len, A (0) + dir * len, A (0));
    }
    path.closeSubPath();
}
} // namespace glimmerkey::pianoroll
