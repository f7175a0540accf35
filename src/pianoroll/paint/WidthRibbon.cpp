/*
 * Builds the closed outline of a ribbon centred on a note's row: it samples the width source along
 * the note, smooths the samples when they lie close together or the row is tall, and mirrors half
 * the thickness above and below the centre line.
 */
#include "pianoroll/paint/WidthRibbon.h"

#include "pianoroll/paint/RibbonInput.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void WidthRibbon::build (const model::NoteData& note, int source, float x0, float w, float centreY, float rowH,
                         std::vector<float>& q, std::vector<float>& smoothed, juce::Path& path)
{
    path.clear();
    // The thickest and thinnest ribbon, for values 1 and 0. A 24 px row gives T = 30 and t = 0.48,
    // so a full value reaches beyond the row.
    const float T = (rowH - 4.0f) * 1.5f, t = rowH * 0.02f;
    const int N0 = juce::jlimit (200, 600, (int) (w * 0.8f));
    // Taller rows get denser samples. With w = 300 and rowH = 28, N0 is 240 and n is 2 * 300 / 3 =
    // 200.
    const int n = juce::jlimit (8, N0, (int) (juce::jmax (1.0f, rowH / 14.0f) * w / 3.0f));

    q.resize ((size_t) n + 1);
    for (int k = 0; k <= n; ++k)
        q[(size_t) k] = (float) widthSourceValue (note, source, note.startBeat + (double) k / n * note.lengthBeats);

    // d is both the reach of the smoothing in samples and its Gaussian's deviation; 200 samples
    // over 300 px lie 1.5 px apart, so d = 6.
    int d = 0;
    const float spacing = w / (float) n;
    if (spacing < 10.0f)
        d = juce::jlimit (1, 6, (int) (10.0f / spacing));
    if (rowH > 30.0f)
        d = juce::jmax (d, juce::jlimit (1, 4, (int) (rowH / 25.0f)));
    if (d > 0)
    {
        smoothed.resize ((size_t) n + 1);
        float total = 0.0f;
        // Dividing by the sum of the weights keeps a constant value unchanged.
        for (int i = 0; i <= 2 * d; ++i)
            total += std::exp (-(float) ((i - d) * (i - d)) / (2.0f * (float) (d * d)));
        for (int k = 0; k <= n; ++k)
        {
            float sum = 0.0f;
            // Past either end the nearest end sample is repeated.
            for (int i = 0; i <= 2 * d; ++i)
                sum += std::exp (-(float) ((i - d) * (i - d)) / (2.0f * (float) (d * d)))
                       * q[(size_t) juce::jlimit (0, n, k + i - d)];
            smoothed[(size_t) k] = sum / total;
        }
        q.swap (smoothed);
    }

    const auto X = [&] (int k) { return x0 + (float) k / (float) n * w; };
    const auto H = [&] (int k) { return ((T - t) * q[(size_t) k] + t) * 0.5f; };
    const auto top = [&] (int k) { return juce::Point<float> (X (k), centreY - H (k)); };
    const auto bottom = [&] (int k) { return juce::Point<float> (X (k), centreY + H (k)); };

    path.preallocateSpace (7 * (2 * n + 6));
    path.startNewSubPath (top (0));
    if (n <= 2)
    {
        for (int k = 1; k <= n; ++k)
            path.lineTo (top (k));
        for (int k = n; k >= 0; --k)
            path.lineTo (bottom (k));
        path.closeSubPath();
        return;
    }
    path.lineTo ((top (0) + top (1)) * 0.5f);
    // Each inner sample is a control point and each curve ends midway to the next, so neighbouring
    // curves meet without a corner.
    for (int k = 1; k < n; ++k)
        path.quadraticTo (top (k), (top (k) + top (k + 1)) * 0.5f);
    path.lineTo (top (n));
    path.lineTo (bottom (n));
    path.lineTo ((bottom (n - 1) + bottom (n)) * 0.5f);
    for (int k = n - 1; k >= 1; --k)
        path.quadraticTo (bottom (k), (bottom (k) + bottom (k - 1)) * 0.5f);
    path.lineTo (bottom (0));
    path.closeSubPath();
}
} // namespace glimmerkey::pianoroll
