#include "spectral/extract/PitchEvidence.h"

#include "spectral/extract/CancelFlag.h"
#include "spectral/extract/YinWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace glimmerkey::extract
{
double PitchEvidence::centreTime (std::int64_t i) const noexcept
{
    return sampleRate > 0.0 ? (double) (i * hop + firstFrameOffset + centreOffset) / sampleRate : 0.0;
}

double PitchEvidence::edgeTime (std::int64_t i) const noexcept
{
    return sampleRate > 0.0 ? (double) (i * hop + firstFrameOffset + edgeOffset) / sampleRate : 0.0;
}

namespace
{
double toDb (double rms) noexcept
{
    return 20.0 * std::log10 (std::max (rms, 1.0e-6));
}

/** Refines the period of the best candidate by the plain difference sum around the frame centre;
    nothing when the window is too short for the period or the lag range too narrow. */
std::optional<double> refinePeriod (const float* buffer, std::int64_t centre, double period, int windowLength)
{
    int w = 256;
    while (4.0 * period > w && w < windowLength)
        w *= 2;
    if (w >= windowLength)
        return std::nullopt;
    const float* x = buffer + centre - w / 2;
    int lo = (int) std::floor (0.93 * period);
    if (lo < 3)
        lo = 2;
    const int first = lo - 1;
    const int last = std::min ((int) std::ceil (1.07 * period), w / 2 - 2) + 1;
    if (last - first + 1 < 4)
        return std::nullopt;
    thread_local std::vector<double> sums;
    sums.assign ((size_t) (last - first + 1), 0.0);
    for (int lag = first; lag <= last; ++lag)
    {
        double s = 0.0;
        for (int l = 0; l < w - lag; ++l)
        {
            const double d = (double) x[l] - x[l + lag];
            s += d * d;
        }
        sums[(size_t) (lag - first)] = s;
    }
    size_t at = 1;
    for (size_t i = 2; i + 1 < sums.size(); ++i)
        if (sums[i] < sums[at])
            at = i;
    double refined = first + (double) at;
    const double l = sums[at - 1], c = sums[at], r = sums[at + 1];
    const double denominator = l - 2.0 * c + r;
    if (std::abs (denominator) > 1.0e-12)
        refined += juce::jlimit (-0.5, 0.5, 0.5 * (l - r) / denominator);
    if (std::abs (refined - period) < 0.065 * period)
        return refined;
    return std::nullopt;
}

void markOnsets (std::vector<EvidenceFrame>& frames, const std::vector<double>& hopLevels, const std::atomic<bool>* cancel, bool& cancelled)
{
    const auto m = (std::int64_t) frames.size();
    const auto levels = (std::int64_t) hopLevels.size();
    const auto rms4 = [&] (std::int64_t from) {
        double sum = 0.0;
        int n = 0;
        for (auto i = from; i < from + 4 && i < levels; ++i, ++n)
            sum += hopLevels[(size_t) i] * hopLevels[(size_t) i];
        return n > 0 ? std::sqrt (sum / n) : 0.0;
    };
    std::vector<double> novelty ((size_t) m, 0.0);
    for (std::int64_t k = 0; k < m; ++k)
    {
        if (k % 256 == 0 && isCancelled (cancel))
        {
            cancelled = true;
            return;
        }
        const double now = rms4 (k);
        double before = -1.0;
        for (auto p = std::max<std::int64_t> (0, k - 8); p < k; ++p)
            before = before < 0.0 ? rms4 (p) : std::min (before, rms4 (p));
        if (k > 0 && before > 1.0e-4)
            novelty[(size_t) k] = std::max ((now - before) / before, 0.0);
        else
            novelty[(size_t) k] = now > 0.003 ? 8.0 : 0.0;
    }
    for (std::int64_t k = 0; k < m;)
    {
        if (novelty[(size_t) k] < 0.3)
        {
            ++k;
            continue;
        }
        auto runEnd = k;
        double strongest = 0.0, steepest = -1.0e300;
        std::int64_t chosen = k;
        for (; runEnd < m && novelty[(size_t) runEnd] >= 0.3; ++runEnd)
        {
            strongest = std::max (strongest, novelty[(size_t) runEnd]);
            const auto next = std::min (runEnd + 1, levels - 1);
            const double rise = hopLevels[(size_t) next] - hopLevels[(size_t) runEnd];
            if (rise > steepest)
            {
                steepest = rise;
                chosen = runEnd;
            }
        }
        frames[(size_t) chosen].onsetStrength = (float) strongest;
        k = runEnd;
    }
}
} // namespace

PitchEvidence analyzePitchEvidence (const float* samples, std::int64_t count, double sampleRate, const EvidenceSettings& settings,
                                    const std::atomic<bool>* cancel)
{
    PitchEvidence evidence;
    evidence.engine = nativeYinEngine;
    evidence.sampleRate = sampleRate;
    if (samples == nullptr || count <= 0 || ! (sampleRate > 0.0) || ! std::isfinite (sampleRate) || ! (settings.minHz > 0.0)
        || ! (settings.minHz < settings.maxHz) || count > settings.maxSamples)
        return evidence;

    int longSize = 2048;
    if (settings.frameSize >= 1)
        longSize = juce::jlimit (1024, 65536, (int) settings.frameSize);
    else
    {
        const double x = sampleRate * 3.2 / std::max (settings.minHz, 10.0);
        while (longSize < x && longSize < 16384)
            longSize *= 2;
    }
    int hop = settings.hop;
    if (hop < 1)
    {
        const double t = sampleRate * 0.0055;
        hop = 64;
        if (t >= 128.0)
            while (hop * 2 <= t)
                hop *= 2;
    }
    int shortSize = 0;
    {
        double bestDistance = 1.0e300;
        for (int s = 512; s <= 16384 && s <= longSize; s *= 2)
        {
            const double distance = std::abs (std::log2 (s / (0.043 * sampleRate)));
            if (distance < bestDistance)
            {
                bestDistance = distance;
                shortSize = s;
            }
        }
        if (shortSize >= longSize)
            shortSize = 0;
    }
    const int minLag = std::max (2, (int) std::floor (sampleRate / settings.maxHz) - 1);
    const int maxLag = std::min ((int) std::ceil (sampleRate / settings.minHz) + 1, longSize / 2 - 2);
    const int shortMaxLag = shortSize > 0 ? std::min (maxLag, shortSize / 2 - 2) : 0;

    if (isCancelled (cancel))
        return {};

    evidence.hop = hop;
    evidence.frameSize = longSize;
    evidence.shortFrameSize = shortSize;
    evidence.centreOffset = longSize / 2;
    evidence.edgeOffset = 0;
    evidence.firstFrameOffset = -longSize / 2;
    evidence.sampleCount = count;
    evidence.lowestHz = sampleRate / maxLag;
    evidence.highestHz = sampleRate / minLag;

    const std::int64_t half = longSize / 2;
    std::vector<float> buffer ((size_t) (half + longSize + count), 0.0f);
    std::copy (samples, samples + count, buffer.begin() + half);
    const auto bufferLength = (std::int64_t) buffer.size();
    std::vector<double> squares ((size_t) bufferLength + 1, 0.0); // prefix sums of squares, for window levels
    for (std::int64_t i = 0; i < bufferLength; ++i)
        squares[(size_t) i + 1] = squares[(size_t) i] + (double) buffer[(size_t) i] * buffer[(size_t) i];
    const auto rmsOf = [&] (std::int64_t from, std::int64_t to) {
        to = std::min (to, bufferLength);
        return to > from ? std::sqrt ((squares[(size_t) to] - squares[(size_t) from]) / (double) (to - from)) : 0.0;
    };

    const auto frameCount = (half + count) / hop + 1;
    std::vector<double> hopLevels ((size_t) frameCount + 1);
    for (std::int64_t k = 0; k <= frameCount; ++k)
    {
        if (k % 256 == 0 && isCancelled (cancel))
            return {};
        hopLevels[(size_t) k] = rmsOf (k * hop, k * hop + hop);
    }

    YinWindow longWindow (longSize, { minLag, maxLag, sampleRate, settings.minHz, settings.maxHz, settings.candidateThreshold });
    std::optional<YinWindow> shortWindow;
    if (shortSize > 0)
        shortWindow.emplace (shortSize, YinWindow::Band { minLag, shortMaxLag, sampleRate, settings.minHz, settings.maxHz, settings.candidateThreshold });

    evidence.frames.resize ((size_t) frameCount);
    std::vector<std::pair<double, float>> weighted;
    weighted.reserve (64);
    for (std::int64_t k = 0; k < frameCount; ++k)
    {
        if (k % 32 == 0 && isCancelled (cancel))
            return {};
        auto& frame = evidence.frames[(size_t) k];
        const auto start = k * hop;
        const auto centre = start + half;
        frame.levelDb = (float) toDb (rmsOf (start, start + longSize));
        frame.hopLevelDb = (float) toDb (hopLevels[(size_t) k]);

        const YinFrameResult* shortResult = shortWindow ? &shortWindow->analyse (buffer.data(), bufferLength, centre - shortSize / 2) : nullptr;
        const bool chooseShort = shortResult != nullptr && shortResult->analysed && ! shortResult->candidates.empty()
                                 && shortResult->best < 0.35f && shortSize >= 3.0 * shortResult->smallestLagNearBest (0.05f);
        // The long window matters only when the short one is not chosen: most voiced frames of a
        // melody skip its transforms, the larger part of the work.
        const YinFrameResult* longResult = chooseShort ? nullptr : &longWindow.analyse (buffer.data(), bufferLength, start);
        const bool penalty = ! chooseShort && shortResult != nullptr && shortResult->analysed && ! longResult->candidates.empty()
                             && shortSize >= 3.0 * longResult->smallestLagNearBest (0.05f) && shortResult->best >= 0.5f;
        const auto& chosen = chooseShort ? *shortResult : *longResult;
        const int chosenLength = chooseShort ? shortSize : longSize;
        frame.flatness = chosen.flatness;
        frame.usedShortWindow = chooseShort;

        // Each of 24 thresholds, from strict to loose, credits the first (shortest-lag) candidate
        // that passes it: a clear fundamental collects most of the weight.
        weighted.clear();
        for (const auto& c : chosen.candidates)
            weighted.emplace_back (c.lag, 0.0f);
        double total = 0.0;
        for (int t = 0; t < 24; ++t)
        {
            const double threshold = 0.02 + t * 0.58 / 23.0;
            const double weight = 1.0 - t * 0.8 / 23.0;
            for (size_t i = 0; i < chosen.candidates.size(); ++i)
                if (chosen.candidates[i].difference < threshold)
                {
                    weighted[i].second += (float) weight;
                    total += weight;
                    break;
                }
        }
        std::stable_sort (weighted.begin(), weighted.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [lag, weight] : weighted)
        {
            if (weight <= 0.0f || frame.candidateCount >= 4)
                break;
            frame.candidates[frame.candidateCount++] = { (float) (sampleRate / lag), total > 0.0 ? (float) (weight / total) : 0.0f };
        }

        if (frame.candidateCount > 0)
            if (const auto refined = refinePeriod (buffer.data(), centre, sampleRate / frame.candidates[0].frequency, chosenLength))
                frame.candidates[0].frequency = (float) (sampleRate / *refined);

        frame.periodicity = juce::jlimit (0.0f, 1.0f, 1.0f - chosen.best);
        if (frame.candidateCount > 0)
        {
            float c = juce::jlimit (0.0f, 1.0f, (frame.levelDb + 60.0f) / 20.0f) * frame.periodicity
                      * (1.0f - juce::jlimit (0.0f, 1.0f, (frame.flatness - 0.2f) * 2.0f));
            frame.confidence = penalty ? c * 0.15f : c;
        }
    }

    bool cancelled = false;
    markOnsets (evidence.frames, hopLevels, cancel, cancelled);
    if (cancelled)
        return {};
    return evidence;
}
} // namespace glimmerkey::extract
