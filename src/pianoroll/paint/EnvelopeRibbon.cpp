/*
 * Builds the closed outline of a band that follows a note's pitch curve with a varying radius. The
 * curve is read at fine steps, which are reduced to one lowest and one highest point per coarse
 * sample. Circles around those points give the top and bottom edges, whose ends are then narrowed
 * before the path is written. The working arrays belong to the object and are overwritten by each
 * build, so one object serves one build at a time.
 */
#include "pianoroll/paint/EnvelopeRibbon.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void EnvelopeRibbon::build (const RibbonInput& in, juce::Path& path)
{
    path.clear();
    const auto& note = *in.note;
    const float S = in.span;
    const double f = in.f, t0 = in.t0;

    double a = 2.0;
    int G = 1;
    if (S >= 4.0f && f > 1.0e-9)
    {
        // Tight LFO waves get narrower samples and more fine steps in each: a spacing of 3 gives a
        // = 1 and G = 6, a spacing of 12 gives a = 2 and G = 3.
        a = juce::jlimit (1.0, 2.0, in.lfoSpacing / 6.0);
        G = (int) std::ceil (a * 16.0 / juce::jmax (0.05, in.lfoSpacing));
    }
    const double wanted = std::ceil ((double) S / a);
    const int N = (int) juce::jlimit (2.0, (double) maxSamples, std::isfinite (wanted) ? wanted : 2.0);
    const float p = S / (float) N;
    // The fine steps per sample are cut back when N is large, so that the total stays within
    // maxFineSamples, but at least one remains.
    const int O = juce::jlimit (1, juce::jmin (8, juce::jmax (1, maxFineSamples / N)), G);
    const int F = O * N;
    samples = N;
    fineSamples = F;

    fineY.resize ((size_t) F + 1);
    for (int k = 0; k <= F; ++k)
        fineY[(size_t) k] = in.yAt (t0 + (double) k * f / F);

    minY.resize ((size_t) N);
    minX.resize ((size_t) N);
    maxY.resize ((size_t) N);
    maxX.resize ((size_t) N);
    radius.resize ((size_t) N);
    const float fineStep = p / (float) O;
    float maxRadius = 0.0f;
    for (int j = 0; j < N; ++j)
    {
        // Each sample includes both its end steps, so neighbours share one and the curve between
        // them is not skipped.
        int lowAt = j * O, highAt = j * O;
        for (int k = j * O + 1; k <= j * O + O; ++k)
        {
            if (fineY[(size_t) k] < fineY[(size_t) lowAt])
                lowAt = k;
            if (fineY[(size_t) k] > fineY[(size_t) highAt])
                highAt = k;
        }
        minY[(size_t) j] = fineY[(size_t) lowAt];
        minX[(size_t) j] = in.xs + (float) lowAt * fineStep;
        maxY[(size_t) j] = fineY[(size_t) highAt];
        maxX[(size_t) j] = in.xs + (float) highAt * fineStep;
        radius[(size_t) j] = in.radiusAt (t0 + (j + 0.5) * f / N);
        maxRadius = juce::jmax (maxRadius, radius[(size_t) j]);
    }

    // A sharp point between two fine samples still reaches the outline: with more points than fine
    // samples, every e-th point is put into the sample it falls in.
    const int P = in.pointCount;
    if (F < P)
    {
        // With 1000 points and N = 100, e is 4 and about 250 points are evaluated. The counter
        // runs on across the pitch points and all LFOs.
        const int e = 3 * N < P ? P / (3 * N) + 1 : 1;
        int counter = 0;
        const auto visit = [&] (double u) {
            if ((counter++ % e) != 0 || u < t0 || u > t0 + f)
                return;
            const double uc = juce::jlimit (t0, 1.0, u);
            const float y = in.yAt (uc);
            // A point exactly at the end of the span would give index N, so it is held in the last
            // sample.
            const int j = juce::jlimit (0, N - 1, (int) ((u - t0) / f * N));
            const float x = in.xs + (float) ((u - t0) / f) * S;
            if (y < minY[(size_t) j])
            {
                minY[(size_t) j] = y;
                minX[(size_t) j] = x;
            }
            if (y > maxY[(size_t) j])
            {
                maxY[(size_t) j] = y;
                maxX[(size_t) j] = x;
            }
        };
        for (const auto& pp : note.pitchPoints)
            visit (pp.time);
        for (const auto& lfo : note.pitchLfos)
            for (const auto& gp : lfo.generatedPoints)
                visit (gp.time);
    }

    // How many samples to either side a circle can reach, one more because an extreme may lie
    // anywhere in its sample: a radius of 5 with p = 1.5 gives 5. The cap of 64 bounds the work
    // per column.
    const int W = p <= 1.0e-6f ? 1 : juce::jlimit (1, 64, (int) std::ceil (maxRadius / p) + 1);
    colX.resize ((size_t) N + 2);
    top.resize ((size_t) N + 2);
    bottom.resize ((size_t) N + 2);
    for (int i = 0; i <= N + 1; ++i)
    {
        // Columns stand at both ends and at each sample's middle: a width of 10 with N = 5 gives
        // 0, 1, 3, 5, 7, 9 and 10.
        const float x = i == 0 ? in.xs : (i == N + 1 ? in.xs + S : in.xs + ((float) i - 0.5f) * p);
        const int home = i == 0 ? 0 : (i == N + 1 ? N - 1 : i - 1);
        // Starting from the column's own sample at full radius gives it an edge even where no
        // circle reaches; the circles below can only widen it.
        float t = minY[(size_t) home] - radius[(size_t) home];
        float b = maxY[(size_t) home] + radius[(size_t) home];
        const int from = juce::jmax (0, home - W), to = juce::jmin (N - 1, home + W);
        for (int j = from; j <= to; ++j)
        {
            const float r = radius[(size_t) j];
            const float r2 = r * r;
            const float dt = x - minX[(size_t) j];
            // Only circles that span this x count, which also keeps the root real: radius 5 at a
            // distance of 3 reaches 4 above the point.
            if (dt * dt < r2)
                t = juce::jmin (t, minY[(size_t) j] - std::sqrt (r2 - dt * dt));
            const float db = x - maxX[(size_t) j];
            if (db * db < r2)
                b = juce::jmax (b, maxY[(size_t) j] + std::sqrt (r2 - db * db));
        }
        colX[(size_t) i] = x;
        top[(size_t) i] = t;
        bottom[(size_t) i] = b;
    }

    // The ends narrow to 45 % on a circular profile.
    const float Lt = juce::jmax (1.0f, juce::jmin (in.thickness * 0.5f, S * 0.22f));
    for (int i = 0; i <= N + 1; ++i)
    {
        const float e = juce::jmin (colX[(size_t) i] - in.xs, in.xs + S - colX[(size_t) i]);
        if (e >= Lt)
            continue;
        // Both edges shrink towards their middle: k is 0.45 at the very end, about 0.93 halfway
        // through Lt, and 1 from Lt inwards.
        const float q = juce::jlimit (0.0f, 1.0f, e / Lt);
        const float k = 0.45f + 0.55f * std::sqrt (1.0f - (1.0f - q) * (1.0f - q));
        const float m = (top[(size_t) i] + bottom[(size_t) i]) * 0.5f;
        top[(size_t) i] = m + (top[(size_t) i] - m) * k;
        bottom[(size_t) i] = m + (bottom[(size_t) i] - m) * k;
    }

    // Three values for each of the 2N + 4 points, with room left for the close.
    path.preallocateSpace (3 * (2 * N + 6));
    path.startNewSubPath (colX[0], top[0]);
    for (int i = 1; i <= N + 1; ++i)
        path.lineTo (colX[(size_t) i], top[(size_t) i]);
    // The bottom edge runs back from right to left, so the outline closes without crossing itself.
    for (int i = N + 1; i >= 0; --i)
        path.lineTo (colX[(size_t) i], bottom[(size_t) i]);
    path.closeSubPath();
}
} // namespace glimmerkey::pianoroll
