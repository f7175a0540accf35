/*
 * Renders spectral peaks as soft ridge lines in two passes. The painter first writes intensities
 * into the caller's float buffer: it weighs the peaks, links them from frame to frame, smooths the
 * pitch along each link and draws half-frame stamps and joining segments. renderFineImage then
 * turns each cell into a colour. The painter holds references and a raw pointer into the buffer,
 * so the settings, viewport and buffer must stay in place while it lives. Cancelling at any
 * checked point gives an empty image.
 */
#include "spectral/FineImage.h"

#include "spectral/ColourCurves.h"
#include "spectral/ColourImage.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::spectral
{
namespace
{
/** Larger than any screen; a bigger request is a fault of the caller and would only exhaust memory. */
constexpr std::size_t maxFinePixels = std::size_t (1) << 26;
// Intensities at or below this count as nothing: such peaks are skipped and such cells stay
// transparent.
constexpr float noIntensity = 0.003f;

// The peaks of frame f occupy peakOffsets[f] up to, not including, peakOffsets[f + 1], hence one
// entry more than frames. The painter indexes peaks without further checks, so it relies on the
// offsets being ascending and within the list.
bool hasUsablePeaks (const SpectralAnalysisSnapshot& a)
{
    return a.frameCount >= 1 && (int) a.peakOffsets.size() == a.frameCount + 1 && ! a.peaks.empty() && a.peakOffsets.front() >= 0
           && (std::size_t) a.peakOffsets.back() <= a.peaks.size() && std::is_sorted (a.peakOffsets.begin(), a.peakOffsets.end());
}

/** Accumulates ridge lines of one or more analyses into a float buffer of the viewport's size. */
class RidgePainter
{
public:
    RidgePainter (const ColourSettings& s, const FineViewport& v, float* cells, const std::atomic<bool>& c, const SpectralAnalysisSnapshot& main)
        : settings (s), view (v), buffer (cells), cancel (c)
    {
        // px is pixels per beat and py pixels per semitone; a valid viewport keeps both divisors
        // above zero.
        px = view.width / (view.endBeat - view.startBeat);
        py = view.height / (view.topPitch - view.bottomPitch);
        // The line width scales the viewport's sigma by 1 to 2.5. Width 1 with a sigma of 1.1
        // gives 1.75 * 1.1 = 1.925 pixels, and the radius of three sigmas rounds up to 6. The
        // lower limit of 0.35 keeps the Gaussian's divisor above zero.
        sigma = std::max ((std::clamp (settings.lineWidth, 0.0f, 2.0f) * 0.75 + 1.0) * view.lineSigma, 0.35);
        radius = (int) std::ceil (3.0 * sigma);
        const double n = std::clamp (settings.noiseSuppression, 0.0f, 1.0f);
        // More noise suppression lowers what unstable peaks keep, from 0.15 at n = 0 to nothing at
        // n = 1.
        stabilityFloor = (1.0 - n) * 0.15;
        // Weight of a peak with no link on either side: 1 at n = 0, 0.5 at n = 0.2, and 0.1 from n
        // = 0.36 upwards.
        loneWeight = std::clamp (1.0 - 2.5 * n, 0.1, 1.0);
        shift = settings.octaveShift * 12.0;
        window = std::clamp (settings.ridgeSmoothing, 0, 3);
        if (settings.customCurve)
            curve = normaliseCurvePoints (settings.curvePoints);
        if (settings.wholeLayerLevelReference)
        {
            // The loudest level comes from the main snapshot even when a detail analysis is drawn,
            // so both are measured against the same reference and their brightness matches at the
            // seams.
            const auto reference = frameReferenceLevels (main);
            wholeLayer = ! reference.empty();
            if (wholeLayer)
                loudest = *std::max_element (reference.begin(), reference.end());
            // At most -1, because draw() divides by the negated floor.
            floorDb = std::min (settings.thresholdDb, -1.0f);
        }
    }

    /** Draws the peaks of `a` whose frames fall in [from, to]; false when cancelled. */
    bool draw (const SpectralAnalysisSnapshot& a, double from, double to)
    {
        // An empty range counts as success; the caller relies on this when the detail leaves
        // nothing to draw on one side.
        if (! (from < to))
            return true;
        const int frames = a.frameCount;
        const double hop = a.frameBeats > 0.0 ? a.frameBeats : (a.spanEndBeat - a.spanStartBeat) / std::max (frames, 1);
        if (! (hop > 0.0))
            return true;
        const auto frameAt = [&] (double v) { return (int) std::clamp (v, 0.0, (double) (frames - 1)); };
        // Frame f is centred at (f + 0.5) * hop after the span's start, so the 0.5 turns a beat
        // into a frame index. With a hop of 0.25 and a start of 0, beats 1 to 2 give floor(3.5) =
        // 3 and ceil(7.5) = 8, one centre beyond each edge.
        const int f0 = frameAt (std::floor ((from - a.spanStartBeat) / hop - 0.5));
        const int f1 = frameAt (std::ceil ((to - a.spanStartBeat) / hop - 0.5));
        // Weights, links and medians need neighbours outside the drawn frames. Without this margin
        // a line would change shape at the viewport's edge as the view scrolls.
        const int g0 = std::clamp (f0 - window - 1, 0, frames - 1), g1 = std::clamp (f1 + window + 1, 0, frames - 1);
        const int first = a.peakOffsets[(size_t) g0], end = a.peakOffsets[(size_t) g1 + 1];
        if (end <= first)
            return true;

        // The work arrays cover just the peaks of g0 to g1 and are indexed by peak number minus
        // first; -1 in prev or next means no link.
        const auto count = (size_t) (end - first);
        weight.assign (count, 0.0f);
        prev.assign (count, -1);
        next.assign (count, -1);
        smoothed.assign (count, 0.0);
        const auto reference = wholeLayer ? frameReferenceLevels (a) : std::vector<float> {};

        for (int f = g0; f <= g1; ++f)
        {
            float frameWeight = 1.0f;
            if (! reference.empty())
            {
                // A level difference of 1.0 counts as 90 dB. Frames at or below the floor keep
                // zero weights, so their peaks are neither linked nor drawn.
                const float level = (reference[(size_t) f] - loudest) * 90.0f;
                if (level <= floorDb)
                    continue;
                // Fades linearly from 1 at the loudest level to 0 at the floor: with a floor of
                // -60, a frame at -15 gets 45 / 60 = 0.75.
                frameWeight = (level - floorDb) / -floorDb;
            }
            for (int p = a.peakOffsets[(size_t) f]; p < a.peakOffsets[(size_t) f + 1]; ++p)
            {
                const auto& peak = a.peaks[(size_t) p];
                if (! reference.empty() && (reference[(size_t) f] * peak.level - loudest) * 90.0f < floorDb)
                    continue;
                const float c = settings.customCurve ? evaluateCurvePoints (curve, peak.level)
                                                     : levelCurveValue (peak.level, settings.thresholdDb, settings.knee, settings.brightness);
                if (c <= noIntensity)
                    continue;
                // A smoothstep over stability 0.15 to 0.65, lifted to the floor. Stability 0.4
                // gives t = 0.5 and a step of 0.5, so a floor of 0.15 yields 0.5 * 0.85 + 0.15 =
                // 0.575.
                const double t = std::clamp ((peak.stability - 0.15) * 2.0, 0.0, 1.0);
                const double k = (3.0 - 2.0 * t) * t * t * (1.0 - stabilityFloor) + stabilityFloor;
                weight[(size_t) (p - first)] = (float) (k * c * frameWeight);
            }
        }

        // Links each weighted peak to the nearest weighted one in the next frame, at most 0.3
        // semitones away. Stopping before g1 keeps the f + 2 offset in range. Two peaks may choose
        // the same successor: both keep it as next, while its prev holds the later of them.
        for (int f = g0; f < g1; ++f)
        {
            if ((f - g0) % 64 == 0 && cancel.load (std::memory_order_relaxed))
                return false;
            for (int i = a.peakOffsets[(size_t) f]; i < a.peakOffsets[(size_t) f + 1]; ++i)
            {
                if (weight[(size_t) (i - first)] <= 0.0f)
                    continue;
                int nearest = -1;
                float distance = 0.0f;
                for (int j = a.peakOffsets[(size_t) f + 1]; j < a.peakOffsets[(size_t) f + 2]; ++j)
                {
                    const float d = std::abs (a.peaks[(size_t) j].pitch - a.peaks[(size_t) i].pitch);
                    if (weight[(size_t) (j - first)] > 0.0f && d <= 0.3f && (nearest < 0 || d < distance))
                    {
                        nearest = j;
                        distance = d;
                    }
                }
                if (nearest >= 0)
                {
                    next[(size_t) (i - first)] = nearest - first;
                    prev[(size_t) (nearest - first)] = i - first;
                }
            }
        }

        std::vector<double> pitches;
        // Takes the median pitch over up to window linked peaks on each side, so one stray frame
        // doesn't kink the line: 60.0, 60.25, 60.02 gives 60.02 for the middle peak. An even
        // count, as near a line's end, averages the middle two. Results go to a separate array so
        // that later medians still read the raw pitches.
        for (size_t i = 0; i < count; ++i)
        {
            pitches.clear();
            pitches.push_back (a.peaks[(size_t) first + i].pitch);
            for (int k = prev[i], steps = 0; k >= 0 && steps < window; k = prev[(size_t) k], ++steps)
                pitches.push_back (a.peaks[(size_t) (first + k)].pitch);
            for (int k = next[i], steps = 0; k >= 0 && steps < window; k = next[(size_t) k], ++steps)
                pitches.push_back (a.peaks[(size_t) (first + k)].pitch);
            std::sort (pitches.begin(), pitches.end());
            const size_t m = pitches.size() / 2;
            smoothed[i] = pitches.size() % 2 == 1 ? pitches[m] : 0.5 * (pitches[m - 1] + pitches[m]);
        }

        const double frameWidth = hop * px;
        for (int f = f0; f <= f1; ++f)
        {
            if ((f - f0) % 64 == 0 && cancel.load (std::memory_order_relaxed))
                return false;
            // x0 and x1 are the frame's edges, xc its centre and xn the centre of the next frame,
            // all in pixels from the view's left.
            const double x0 = (f * hop + a.spanStartBeat - view.startBeat) * px;
            const double xc = x0 + frameWidth / 2.0, x1 = x0 + frameWidth, xn = xc + frameWidth;
            for (int p = a.peakOffsets[(size_t) f]; p < a.peakOffsets[(size_t) f + 1]; ++p)
            {
                const auto i = (size_t) (p - first);
                double v = weight[i];
                if (v <= 0.0)
                    continue;
                if (prev[i] < 0 && next[i] < 0)
                    v *= loneWeight;
                const double y = rowOf (smoothed[i]);
                // Segments run from centre to centre, so a line's first and last peaks each need a
                // flat half frame to reach the frame's edge. A lone peak gets both halves and
                // fills its whole frame.
                if (prev[i] < 0)
                    stamp (x0, xc, y, v);
                if (next[i] < 0)
                    stamp (xc, x1, y, v);
                else
                    segment (xc, y, v, xn, rowOf (smoothed[(size_t) next[i]]), weight[(size_t) next[i]]);
            }
        }
        return true;
    }

private:
    // The half pixel makes whole numbers fall on row centres: with the top at 72 and 10 pixels per
    // semitone, pitch 71.95 gives 0.5 - 0.5 = row 0.
    double rowOf (double pitch) const noexcept { return (view.topPitch - (pitch + shift)) * py - 0.5; }

    /** Columns [floor(xa), ceil(xb)), at least the one holding xa, clipped to the image. */
    void columns (double xa, double xb, int& from, int& to) const noexcept
    {
        const double left = std::floor (xa);
        const double right = std::max (std::ceil (xb), left + 1.0);
        // Clamped while still double, since converting an out-of-range double to int is undefined.
        from = (int) std::clamp (left, 0.0, (double) view.width);
        to = (int) std::clamp (right, 0.0, (double) view.width);
    }

    bool rowsVisible (double top, double bottom) const noexcept { return bottom >= -(radius + 1.0) && top <= view.height + (double) radius; }

    void raise (int column, double top, double bottom, double v) noexcept
    {
        const int r0 = std::max ((int) std::floor (top) - radius, 0);
        const int r1 = std::min ((int) std::ceil (bottom) + radius, view.height - 1);
        for (int row = r0; row <= r1; ++row)
        {
            // Rows between top and bottom have distance 0 and get the full value; outside them it
            // falls off as a Gaussian.
            const double d = row < top ? top - row : (row > bottom ? row - bottom : 0.0);
            const auto value = (float) (v * std::exp (-d * d / (2.0 * sigma * sigma)));
            float& cell = buffer[(size_t) row * (size_t) view.width + (size_t) column];
            // Keeps the maximum instead of adding, so overlapping lines don't grow brighter where
            // they meet and drawing order doesn't matter.
            if (value > noIntensity && value > cell)
                cell = value;
        }
    }

    void stamp (double xa, double xb, double y, double v) noexcept
    {
        if (v <= noIntensity || ! rowsVisible (y, y))
            return;
        int from, to;
        columns (xa, xb, from, to);
        for (int c = from; c < to; ++c)
            raise (c, y, y, v);
    }

    void segment (double xc, double y, double v, double xn, double yj, double vj) noexcept
    {
        int from, to;
        columns (xc, xn, from, to);
        const double q = std::max (xn - xc, 0.000001);
        for (int c = from; c < to; ++c)
        {
            // ta and tb are the positions along the segment at the column's left and right edges.
            // From x 10 to 14 and row 100 to 108, column 11 gets 0.25 and 0.5: it covers rows 102
            // to 104 at the intensity found at 0.375. Filling that whole span keeps steep lines
            // unbroken.
            const double ta = std::clamp ((c - xc) / q, 0.0, 1.0), tb = std::clamp ((c + 1 - xc) / q, 0.0, 1.0);
            const double value = v + (ta + tb) / 2.0 * (vj - v);
            const double ya = y + ta * (yj - y), yb = y + tb * (yj - y);
            const double top = std::min (ya, yb), bottom = std::max (ya, yb);
            if (value > noIntensity && rowsVisible (top, bottom))
                raise (c, top, bottom, value);
        }
    }

    const ColourSettings& settings;
    const FineViewport& view;
    float* buffer;
    const std::atomic<bool>& cancel;
    double px = 1.0, py = 1.0, sigma = 1.0, stabilityFloor = 0.0, loneWeight = 1.0, shift = 0.0;
    int radius = 3, window = 1;
    CurvePoints curve;
    bool wholeLayer = false;
    float loudest = 0.0f, floorDb = -1.0f;
    std::vector<float> weight;
    std::vector<int> prev, next;
    std::vector<double> smoothed;
};
} // namespace

juce::Image renderFineImage (const SpectralAnalysisSnapshot& s, const ColourSettings& settings, const FineViewport& v, std::vector<float>& scratch,
                             const std::atomic<bool>& cancel, const SpectralAnalysisSnapshot* detail)
{
    if (s.frameCount < 1 || s.binCount < 1 || s.dense.size() < (size_t) s.frameCount * (size_t) s.binCount || ! hasUsablePeaks (s)
        || ! v.isValid() || (size_t) v.width * (size_t) v.height > maxFinePixels)
        return {};
    // Clears the buffer while reusing its capacity. It must not be resized after this, as the
    // painter keeps the data pointer.
    scratch.assign ((size_t) v.width * (size_t) v.height, 0.0f);
    RidgePainter painter (settings, v, scratch.data(), cancel, s);

    bool finished;
    // Splits the view into before, inside and after the detail. For a view of 0 to 8 and a detail
    // of 2 to 4 the ranges are 0-2, 2-4 and 4-8; a detail beyond the view leaves the later ranges
    // empty.
    if (detail != nullptr && hasUsablePeaks (*detail) && detail->spanEndBeat > detail->spanStartBeat)
        finished = painter.draw (s, v.startBeat, std::min (detail->spanStartBeat, v.endBeat))
                   && painter.draw (*detail, std::max (detail->spanStartBeat, v.startBeat), std::min (detail->spanEndBeat, v.endBeat))
                   && painter.draw (s, std::max (detail->spanEndBeat, v.startBeat), v.endBeat);
    else
        finished = painter.draw (s, v.startBeat, v.endBeat);
    if (! finished || cancel.load (std::memory_order_relaxed))
        return {};

    // Created cleared, so pixels skipped below remain transparent.
    juce::Image image (juce::Image::ARGB, v.width, v.height, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < v.height; ++y)
    {
        if (y % 64 == 0 && cancel.load (std::memory_order_relaxed))
            return {};
        const float* row = scratch.data() + (size_t) y * (size_t) v.width;
        for (int x = 0; x < v.width; ++x)
            if (row[x] > noIntensity)
                if (const auto colour = intensityColour (settings, row[x]))
                    *reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (x, y)) = colour;
    }
    return image;
}
} // namespace glimmerkey::spectral
