/*
 * Paints an analysis snapshot into an image, one cell at a time. renderColourImage smooths a copy
 * of the dense levels in the caller's scratch buffer when the settings ask for it, then sends each
 * level through the curve, the optional frame weight and intensityColour. The snapshot itself is
 * not changed. Cancellation is polled between stages and during the column loop, and gives an
 * empty image.
 */
#include "spectral/ColourImage.h"

#include "spectral/ColourCurves.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::spectral
{
std::uint32_t intensityColour (const ColourSettings& s, float intensity) noexcept
{
    if (intensity <= 0.003f)
        return 0;
    std::uint32_t argb;
    // The custom lookup has 1024 entries, and the index is rounded and clamped: 0.5 * 1023 = 511.5
    // picks entry 512. The built-in maps get a tint of 0 replaced by opaque white.
    if (s.lookupMap == -1)
        argb = s.lookup[(size_t) std::clamp ((int) std::lround (intensity * 1023.0f), 0, 1023)];
    else
        argb = colourMapColour (s.lookupMap, std::clamp (intensity, 0.0f, 1.0f), 1.0f, s.tint == 0 ? 0xFFFFFFFFu : s.tint);
    juce::PixelARGB pixel ((juce::uint8) (argb >> 24), (juce::uint8) (argb >> 16), (juce::uint8) (argb >> 8), (juce::uint8) argb);
    pixel.premultiply(); // an all-zero lookup entry stays fully transparent
    return pixel.getNativeARGB();
}

std::vector<float> frameReferenceLevels (const SpectralAnalysisSnapshot& s)
{
    const int frames = s.frameCount;
    if (frames < 1 || (int) s.frameLevel.size() < frames)
        return {};
    // The peak maxima count only when there is exactly one per frame. The frame levels may be
    // longer than the frame count, so the copy is cut to it.
    return (int) s.peakMax.size() == frames ? s.peakMax : std::vector<float> (s.frameLevel.begin(), s.frameLevel.begin() + frames);
}

namespace
{
/** Each frame's weight under the whole-layer level reference (empty when it does not apply). */
std::vector<float> layerWeights (const SpectralAnalysisSnapshot& s, const ColourSettings& settings, std::vector<float>& reference, float& loudest,
                                 float& floorDb)
{
    const int frames = s.frameCount;
    if (! settings.wholeLayerLevelReference)
        return {};
    reference = frameReferenceLevels (s);
    if (reference.empty())
        return {};
    loudest = *std::max_element (reference.begin(), reference.end());
    // At most -1 dB, so the division by -floorDb below has a positive divisor even for a threshold
    // of 0 dB.
    floorDb = std::min (settings.thresholdDb, -1.0f);
    std::vector<float> weights ((size_t) frames, 0.0f);
    for (int b = 0; b < frames; ++b)
    {
        const float level = (reference[(size_t) b] - loudest) * 90.0f;
        // Falls linearly from 1 at the loudest frame to 0 at the floor: with a floor of -74 dB, a
        // frame 37 dB down weighs 0.5.
        weights[(size_t) b] = level <= floorDb ? 0.0f : (level - floorDb) / -floorDb;
    }
    return weights;
}

// A three-cell blur done in place, first along the bins of each frame, then at half strength along
// the frames. `left` carries the neighbour's value from before it was overwritten; reading it back
// from the array would smear levels in one direction. Edge cells stay as they are. A line width of
// 1 gives bin weights 0.25, 0.5, 0.25; anything wider only adds a second pass.
void blur (std::vector<float>& v, int frames, int bins, float lineWidth, const std::atomic<bool>& cancel, bool& cancelled)
{
    const int passes = lineWidth > 1.0f ? 2 : 1;
    const float u = std::min (lineWidth, 1.0f) * 0.25f;
    for (int pass = 0; pass < passes; ++pass)
    {
        if (cancel.load (std::memory_order_relaxed))
        {
            cancelled = true;
            return;
        }
        for (int f = 0; f < frames; ++f)
        {
            float* row = v.data() + (size_t) f * bins;
            float left = row[0];
            for (int b = 1; b < bins - 1; ++b)
            {
                const float old = row[b];
                row[b] = (1.0f - 2.0f * u) * old + u * (left + row[b + 1]);
                left = old;
            }
        }
        const float w = u * 0.5f;
        for (int b = 0; b < bins; ++b)
        {
            float left = v[(size_t) b];
            for (int f = 1; f < frames - 1; ++f)
            {
                float& cell = v[(size_t) f * bins + b];
                const float old = cell;
                cell = (1.0f - 2.0f * w) * old + w * (left + v[(size_t) (f + 1) * bins + b]);
                left = old;
            }
        }
    }
}
} // namespace

juce::Image renderColourImage (const SpectralAnalysisSnapshot& s, const ColourSettings& settings, std::vector<float>& scratch,
                               const std::atomic<bool>& cancel)
{
    const int frames = s.frameCount, bins = s.binCount;
    if (frames < 1 || bins < 1 || s.dense.size() < (size_t) frames * (size_t) bins)
        return {};
    std::vector<float> reference;
    float loudest = 0.0f, floorDb = -1.0f;
    const auto weights = layerWeights (s, settings, reference, loudest, floorDb);

    const float* levels = s.dense.data();
    if (settings.lineWidth > 0.05f || settings.noiseSuppression > 0.01f)
    {
        scratch.assign (s.dense.begin(), s.dense.begin() + (std::ptrdiff_t) frames * bins);
        bool cancelled = false;
        if (settings.lineWidth > 0.05f)
            blur (scratch, frames, bins, settings.lineWidth, cancel, cancelled);
        // A cancelled blur leaves scratch half done, so it must not reach the painting below.
        if (cancelled || cancel.load (std::memory_order_relaxed))
            return {};
        if (settings.noiseSuppression > 0.01f)
        {
            const float n = std::clamp (settings.noiseSuppression, 0.0f, 1.0f);
            for (int f = 0; f < frames; ++f)
            {
                float* row = scratch.data() + (size_t) f * bins;
                float left = row[0];
                for (int b = 1; b < bins - 1; ++b)
                {
                    const float old = row[b];
                    const float lowest = std::min ({ left, old, row[b + 1] });
                    // Pulls a cell towards the lowest of itself and its two neighbours, which
                    // thins narrow peaks and leaves flat stretches alone. With n = 0.2, a 0.8
                    // between two 0.2s drops to 0.68.
                    row[b] = old + n * (lowest - old);
                    left = old;
                }
            }
        }
        levels = scratch.data();
    }

    const auto points = settings.customCurve ? normaliseCurvePoints (settings.curvePoints) : CurvePoints {};
    // Created cleared, because the loops below skip silent cells without writing them.
    juce::Image image (juce::Image::ARGB, frames, bins, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    // In bins: 348 bins and a shift of one octave give 4 * -12 = -48, so row j shows bin j - 48
    // and the picture moves up. Rows that fall outside the bins read as level 0.
    const int shift = (bins / 87) * settings.octaveShift * -12;
    for (int b = 0; b < frames; ++b)
    {
        if (b % 64 == 0 && cancel.load (std::memory_order_relaxed))
            return {};
        if (! weights.empty() && weights[(size_t) b] <= 0.0f)
            continue;
        const float* row = levels + (size_t) b * bins;
        for (int j = 0; j < bins; ++j)
        {
            const int bin = j + shift;
            const float v = bin >= 0 && bin < bins ? row[bin] : 0.0f;
            // The cell is scaled by its frame's reference before it is compared with the loudest
            // frame: 0.5 in a frame of 0.8 against a loudest of 1 is (0.4 - 1) * 90 = -54 dB,
            // which a floor of -74 keeps.
            if (! weights.empty() && (v * reference[(size_t) b] - loudest) * 90.0f < floorDb)
                continue;
            float intensity = settings.customCurve ? evaluateCurvePoints (points, v)
                                                   : levelCurveValue (v, settings.thresholdDb, settings.knee, settings.brightness);
            if (intensity <= 0.003f)
                continue;
            if (! weights.empty())
                intensity *= weights[(size_t) b];
            // The weight may have pushed the intensity under the visible limit, in which case the
            // colour is 0 and the pixel stays clear. Image rows run downwards, hence the flipped
            // y.
            if (const auto colour = intensityColour (settings, intensity))
                *reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (b, bins - 1 - j)) = colour;
        }
    }
    return image;
}
} // namespace glimmerkey::spectral
