/*
 * Samples enter a full-rate ring and, when decimation is on, a second low-passed ring; each hop
 * the newest window is copied out in time order and analysed. A frame goes through level,
 * spectrum, period search and vowel stages in that order, because later stages read the results of
 * earlier ones. Near-silent frames leave early and only age the state that the followers carry
 * from frame to frame. `prepare` has to run before a new stream, as it empties the rings and
 * restarts the sample count.
 */
#include "voice/analysis/PitchTracker.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
/** The symmetric 9-tap low-pass applied before keeping every D-th sample. */
constexpr std::array<float, 9> decimationTaps { 0.0119f, 0.0451f, 0.101f, 0.158f, 0.184f, 0.158f, 0.101f, 0.0451f, 0.0119f };
} // namespace

PitchTracker::PitchTracker() = default;

void PitchTracker::prepare (double rate, int newHop)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    hop = std::clamp (newHop, 64, 1024);
    input.fill (0.0f);
    decimated.fill (0.0f);
    history.fill (0.0f);
    inputWrite = inputFill = 0;
    decimatedWrite = decimatedFill = decimationPhase = 0;
    hopCounter = 0;
    fed = 0;
    pitchSearch.reset();
}

bool PitchTracker::pushOne (float x, int factor) noexcept
{
    input[(size_t) inputWrite] = x;
    inputWrite = (inputWrite + 1) % ringSize;
    inputFill = std::min (inputFill + 1, ringSize);
    ++fed;

    if (factor > 1)
    {
        // The newest sample sits at index 0; because the taps are symmetric, the reversed time
        // order doesn't change the filter's result.
        std::copy_backward (history.begin(), history.end() - 1, history.end());
        history[0] = x;
        // The filter is evaluated only for samples that are kept: at factor 4, three of four
        // inputs just shift the history.
        if (++decimationPhase >= factor)
        {
            decimationPhase = 0;
            float y = 0.0f;
            for (size_t n = 0; n < history.size(); ++n)
                y += decimationTaps[n] * history[n];
            decimated[(size_t) decimatedWrite] = y;
            decimatedWrite = (decimatedWrite + 1) % ringSize;
            decimatedFill = std::min (decimatedFill + 1, ringSize);
        }
    }

    // The hop count keeps running while the ring fills, so the first frame comes at sample 1024
    // and later ones every `hop` samples.
    if (++hopCounter >= hop && inputFill >= windowSize)
    {
        hopCounter = 0;
        return true;
    }
    return false;
}

void PitchTracker::pushSamples (const float* samples, int count, std::vector<Frame>& frames)
{
    feed (samples, count, [&frames] (const Frame& frame) { frames.push_back (frame); });
}

void PitchTracker::copyNewest (const std::array<float, ringSize>& ring, int writeIndex, float* out) const noexcept
{
    // Adding ringSize keeps the start non-negative. With writeIndex 100 it is 1124: 924 samples
    // come from the ring's end and the remaining 100 from its beginning.
    const int start = (writeIndex - windowSize + ringSize) % ringSize;
    const int firstPart = std::min (windowSize, ringSize - start);
    std::copy (ring.begin() + start, ring.begin() + start + firstPart, out);
    std::copy (ring.begin(), ring.begin() + (windowSize - firstPart), out + firstPart);
}

PitchTracker::Frame& PitchTracker::analyseFrame (Frame& frame) noexcept
{
    copyNewest (input, inputWrite, window.data());
    frame = Frame {};
    frame.position = fed - windowSize;

    // Level over the newest N samples.
    const int n = std::clamp (settings.levelWindowSamples.load(), 16, windowSize);
    double squares = 0.0;
    float peak = 0.0f;
    // An all-zero level window keeps this index, its first sample.
    int peakIndex = windowSize - n;
    for (int i = windowSize - n; i < windowSize; ++i)
    {
        const float x = window[(size_t) i];
        squares += (double) x * x;
        if (std::abs (x) > peak)
        {
            peak = std::abs (x);
            peakIndex = i;
        }
    }
    frame.rms = (float) std::sqrt (squares / n);
    frame.peak = peak;
    frame.peakIndex = peakIndex;

    const float threshold = std::clamp (settings.clipThreshold.load(), 0.02f, 0.99f);
    double over = 0.0;
    for (float x : window)
        over += std::max (0.0f, std::abs (x) - threshold);
    // Dividing by 1 - threshold makes a window entirely at full scale give 1, whatever the
    // threshold.
    frame.clip = (float) std::clamp (over / windowSize / (1.0 - threshold), 0.0, 1.0);

    // Updated before the silence exit, so the hold also decays through pauses.
    levelHold = std::max (levelHold * 0.999f, frame.rms);

    if (frame.rms < 0.0001f)
    {
        pitchSearch.countFrameWithoutPitch();
        formants.countQuietFrame();
        loudFollower *= 0.994f;
        voicedRun = 0;
        spectrum.decayPrevious();
        formants.invalidateSmoothing();
        roughness.decay();
        return frame;
    }

    const auto spectral = spectrum.measure (window.data(), sampleRate);
    if (spectral.hasBand)
    {
        frame.brightness = spectral.brightness;
        frame.noise = spectral.noise;
    }

    loudFollower = std::max (loudFollower * 0.994f, frame.rms);
    // A drop below a quarter of the recent level restarts the run, so a new attack after a dip
    // counts as unsettled again. The cap keeps a long note from overflowing the counter.
    if (frame.rms < 0.25f * loudFollower || frame.rms < 0.0003f)
        voicedRun = 0;
    else
        voicedRun = std::min (voicedRun + 1, 1 << 20);

    const int factor = std::min (settings.decimation.load(), 8);
    const float* pitchBuffer = window.data();
    double pitchRate = sampleRate;
    // Until the decimated ring holds 1024 samples (4096 inputs at factor 4) the search uses the
    // full-rate window. Buffer and rate must change together, since the lag is counted in samples
    // of the chosen buffer.
    if (factor > 1 && decimatedFill >= windowSize)
    {
        copyNewest (decimated, decimatedWrite, decimatedWindow.data());
        pitchBuffer = decimatedWindow.data();
        pitchRate = sampleRate / factor;
    }

    const auto found = pitchSearch.search (pitchBuffer, pitchRate);
    if (found.accepted)
    {
        frame.pitch = found.pitch;
        frame.confidence = found.confidence;
        frame.growl = roughness.update (pitchSearch, found.lag);
        const auto onset = onsets.update (spectral.fluxNorm, spectral.centroid200, voicedRun, frame.confidence);
        frame.onsetStrength = onset.strength;
        frame.onsetCentroidHz = onset.centroidHz;
    }

    if (! settings.vowelsEnabled.load())
        return frame;
    // Quiet or noisy frames skip the formant analysis, so their vowel fields keep the "not
    // measured" values.
    if (frame.rms <= std::max (0.003f, 0.06f * levelHold) || frame.noise >= 0.5f)
        formants.countQuietFrame();
    else
        formants.analyse (window.data(), sampleRate, levelHold, settings, frame);
    return frame;
}
} // namespace glimmerkey::voice
