/*
 * Turns a layer's samples into a pitch spectrogram with a list of peaks for each frame, and adds a
 * time stretch and a median pitch beside it. analysePass works at one FFT size; blendAnalysis runs
 * it at five sizes and merges the results on the frame grid of the pass with the most frames. Rows
 * and peaks are stored relative to the loudest value of their frame, while frameLevel and peakMax
 * keep the scale that was divided out, so that frames can still be compared later. The long loops
 * poll the cancel flag, and a cancelled call leaves a partial or empty result.
 */
#include "spectral/analysis/SpectralAnalysisPass.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmerkey::spectral
{
namespace
{
constexpr int bins = SpectralGrid::binCount;
constexpr double twoPi = 6.283185307179586;

// Partitions instead of sorting, so the survivors come out in no particular order; flushFrame
// sorts by pitch afterwards. Lists already within the limit are left untouched.
void keepLoudest (std::vector<SpectralPeak>& peaks, size_t count)
{
    if (peaks.size() <= count)
        return;
    std::nth_element (peaks.begin(), peaks.begin() + (std::ptrdiff_t) count, peaks.end(),
                      [] (const SpectralPeak& a, const SpectralPeak& b) { return a.level > b.level; });
    peaks.resize (count);
}

// The factors that turn seconds into beats: beat = seconds / (60 / beatsTempo) * ratio + base.
struct TempoTerms
{
    double ratio, beatsTempo, base;
};

/** Frames go where the audio is heard: a layer stretched to its file tempo plays its file beats on
    the host's beats, so its frames are placed in file beats; otherwise seconds count at the tempo. */
TempoTerms tempoTermsOf (const AnalysisPassSettings& s)
{
    // The base is the beat of the layer's sample 0. A file tempo of 0 or below counts as unknown
    // and the run's tempo is used.
    return { 1.0, s.fileTempo > 0.0 ? s.fileTempo : s.tempo, s.userOffsetBeats + s.anchorBeat - s.mp3DelayBeats };
}

/** Closes an output frame: the 24 loudest peaks, normalised to the loudest, sorted by pitch. */
void flushFrame (SpectralAnalysisResult& r, std::vector<SpectralPeak>& list, int v)
{
    keepLoudest (list, SpectralGrid::maxPeaksPerFrame);
    float top = 0.0f;
    for (const auto& p : list)
        top = std::max (top, p.level);
    // The divisor is kept because blendAnalysis multiplies it back in to compare peaks of
    // different passes.
    r.peakMax[(size_t) v] = top;
    if (top > 0.0f)
        for (auto& p : list)
            p.level /= top;
    std::sort (list.begin(), list.end(), [] (const SpectralPeak& a, const SpectralPeak& b) { return a.pitch < b.pitch; });
    r.peaks.insert (r.peaks.end(), list.begin(), list.end());
    // Frame v owns the peaks from peakOffsets[v] up to, but not including, peakOffsets[v + 1].
    // This holds only if frames are flushed once each in ascending order; an empty list gives two
    // equal offsets.
    r.peakOffsets[(size_t) v + 1] = (std::int32_t) r.peaks.size();
    list.clear();
}

// Must run after the last analysis frame has been drawn, since several of them can still raise the
// same row. A silent row stays zero and gets level 0.
void normaliseRows (SpectralAnalysisResult& r)
{
    r.frameLevel.assign ((size_t) r.frameCount, 0.0f);
    for (int o = 0; o < r.frameCount; ++o)
    {
        float* row = r.dense.data() + (size_t) o * bins;
        const float top = *std::max_element (row, row + bins);
        r.frameLevel[(size_t) o] = top;
        if (top > 0.0f)
            for (int i = 0; i < bins; ++i)
                row[i] /= top;
    }
}
} // namespace

bool analysePass (const float* x, std::int64_t n, const AnalysisPassSettings& s, SpectralAnalysisResult& r, const std::atomic<bool>& cancel,
                  const PassProgress& progress)
{
    const int size = s.fftSize, hop = std::max (1, s.hop);
    const double rate = s.sampleRate;
    std::vector<float> window ((size_t) size), derivative ((size_t) size, 0.0f);
    for (int k = 0; k < size; ++k)
        window[(size_t) k] = (float) (0.5 * (1.0 - std::cos (twoPi * k / (size - 1))));
    // Central difference of the window, in units per sample. The two end values stay 0 because
    // they lack a neighbour.
    for (int k = 1; k < size - 1; ++k)
        derivative[(size_t) k] = 0.5f * (window[(size_t) k + 1] - window[(size_t) k - 1]);
    juce::dsp::FFT fft (s.fftOrder);

    // Counts the windows that fit whole: 48000 samples with size 1024 and hop 256 give 46976 / 256
    // + 1 = 184. Input shorter than one window still gets one frame, which stays empty.
    const std::int64_t analysisFrames = std::max<std::int64_t> ((n - size) / hop + 1, 1);
    std::int64_t stride = 1;
    std::int64_t outputFrames = analysisFrames;
    if (analysisFrames > SpectralGrid::maxFrames)
    {
        // Both divisions round up. With a limit of 8192, 20000 analysis frames give a stride of 3
        // and 6667 output frames, the last one covering fewer than three.
        stride = (analysisFrames + SpectralGrid::maxFrames - 1) / SpectralGrid::maxFrames;
        outputFrames = (analysisFrames + stride - 1) / stride;
    }
    r = {};
    r.dense.assign ((size_t) outputFrames * bins, 0.0f); // may throw bad_alloc: the caller reports it
    r.peaks.reserve ((size_t) outputFrames * SpectralGrid::maxPeaksPerFrame);
    r.peakOffsets.assign ((size_t) outputFrames + 1, 0);
    r.peakMax.assign ((size_t) outputFrames, 0.0f);
    r.frameCount = (std::int32_t) outputFrames;

    const auto terms = tempoTermsOf (s);
    // Both windowed frames go through one complex FFT (the plain window in the real part, the
    // derivative window in the imaginary part) and are separated by conjugate symmetry: half the
    // transforms of two real-only ones.
    std::vector<juce::dsp::Complex<float>> packed ((size_t) size), spectrum ((size_t) size);
    std::vector<double> power ((size_t) size / 2 + 1), reassigned ((size_t) size / 2 + 1);
    std::vector<SpectralPeak> candidates, list;
    candidates.reserve ((size_t) size / 2);
    list.reserve (64);
    int pendingFrame = 0;
    std::int64_t done = 0;

    for (std::int64_t j = 0, start = 0; start + size <= n; ++j, start += hop)
    {
        if (cancel.load (std::memory_order_relaxed))
            return false;
        // With a stride above 1, consecutive analysis frames share one output frame. Its peak list
        // stays open until the first analysis frame of the next one arrives, and only then is it
        // flushed.
        const int o = (int) std::min (j / stride, outputFrames - 1);
        while (pendingFrame < o)
            flushFrame (r, list, pendingFrame++);

        for (int k = 0; k < size; ++k)
            packed[(size_t) k] = { x[start + k] * window[(size_t) k], x[start + k] * derivative[(size_t) k] };
        fft.perform (packed.data(), spectrum.data(), false);
        for (int k = 0; k <= size / 2; ++k)
        {
            // With z the packed spectrum at k and w the conjugate of its mirror bin, (z + w) / 2
            // is the spectrum of the plain window and (z - w) / 2i that of the derivative window.
            // The modulo maps bin 0 onto itself instead of reading past the end.
            const auto z = spectrum[(size_t) k];
            const auto w = std::conj (spectrum[(size_t) ((size - k) % size)]);
            const double re1 = 0.5 * ((double) z.real() + w.real()), im1 = 0.5 * ((double) z.imag() + w.imag());
            const double re2 = 0.5 * ((double) z.imag() - w.imag()), im2 = -0.5 * ((double) z.real() - w.real());
            const double p = re1 * re1 + im1 * im1;
            power[(size_t) k] = p;
            // Moves bin k to the frequency actually sounding in it: the imaginary part of
            // derivative spectrum over plain spectrum is an offset in radians per sample, and size
            // / 2π turns it into bins. Bins too weak to divide by, and the two edge bins, get
            // -1000, which the range test on q rejects later.
            reassigned[(size_t) k] = (p >= 1.0e-14 && k > 0 && k < size / 2) ? k - (re1 * im2 - im1 * re2) / p * size / twoPi : -1000.0;
        }

        candidates.clear();
        float* row = r.dense.data() + (size_t) o * bins;
        for (int k = 1; k < size / 2; ++k)
        {
            const double p = power[(size_t) k];
            if (p < 1.0e-14)
                continue;
            // Strict on the left and not on the right, so two equal neighbouring bins yield one
            // peak, not two or none.
            const bool isPeak = p > power[(size_t) k - 1] && p >= power[(size_t) k + 1];
            // Maps -90 dB to 0 and 0 dB to 1. A magnitude of a tenth of the FFT size is -20 dB and
            // gives 70 / 90 = 0.78.
            const double level = (20.0 * std::log10 (std::max (1.0e-10, std::sqrt (p) / size)) + 90.0) / 90.0;
            if (level <= 0.0)
                continue;
            const double q = reassigned[(size_t) k];
            if (q < 1.0 || q >= size / 2)
                continue;
            const double hz = rate * q / size;
            if (hz < 20.0 || hz > 20000.0)
                continue;
            const double pitch = 12.0 * std::log2 (hz / s.referencePitch) + 69.0;
            if (pitch < 21.0 || pitch >= 108.0)
                continue;
            if (isPeak)
            {
                // Near a steady tone the neighbouring bins are reassigned to the same frequency,
                // which gives a stability near 1. A neighbour 0.2 bins away gives 0.8, and one at
                // -1000 gives 0.
                const double stability = juce::jlimit (0.0, 1.0, 1.0 - std::max (std::abs (reassigned[(size_t) k + 1] - q), std::abs (reassigned[(size_t) k - 1] - q)));
                candidates.push_back ({ (float) pitch, (float) level, (float) stability });
            }
            // Four bins per semitone counted from pitch 21, so pitch 60 falls on bin 156.
            const double u = (pitch - 21.0) * 4.0;
            const int c = (int) std::lround (u);
            // Draws a narrow bell over up to five bins, clipped at the grid's edges: one bin from
            // the centre keeps about 8 % of the level. Taking the maximum instead of a sum keeps
            // the row independent of how many FFT bins or strided frames hit the same pitch.
            for (int i = std::max (0, c - 2); i <= std::min (bins - 1, c + 2); ++i)
                row[i] = std::max (row[i], (float) (std::exp (-(u - i) * (u - i) * 2.469136) * level));
        }

        keepLoudest (candidates, SpectralGrid::maxPeaksPerFrame);
        for (const auto& candidate : candidates)
        {
            // The same partial seen by several analysis frames of one output frame is kept once,
            // with the pitch, level and stability of its loudest sighting.
            auto near = std::find_if (list.begin(), list.end(), [&] (const SpectralPeak& p) { return std::abs (p.pitch - candidate.pitch) <= 0.0625f; });
            if (near == list.end())
                list.push_back (candidate);
            else if (candidate.level > near->level)
                *near = candidate;
        }
        // Bounds the linear search above when the stride is large. The final cut is made in
        // flushFrame.
        if (list.size() > 48)
            keepLoudest (list, SpectralGrid::maxPeaksPerFrame);

        // A frame is placed at the middle of its window. At 48 kHz and 120 BPM, the first window
        // of 1024 samples lies 512 / 48000 / 0.5 = 0.0213 beats after the base.
        const double t = (double) (s.sampleOffset + size / 2 + start) / rate / (60.0 / terms.beatsTempo) * terms.ratio + terms.base;
        r.firstFrameBeat = std::min (r.firstFrameBeat, t);
        r.lastFrameBeat = std::max (r.lastFrameBeat, t);
        ++done;
        if (progress.report && done % 20 == 0)
            progress.report ((float) done / (float) analysisFrames * progress.scale + progress.base);
    }
    // Closes the frame still open after the loop, plus any that received no analysis frame, so
    // that every offset is filled in.
    while (pendingFrame < (int) outputFrames)
        flushFrame (r, list, pendingFrame++);

    normaliseRows (r);
    r.hopBeats = hop / rate / (60.0 / terms.beatsTempo) * terms.ratio;
    r.frameBeats = (double) stride * r.hopBeats;
    // Moves the first beat from the first analysis frame to the middle of the group that shares
    // output frame 0: a stride of 3 shifts it by one hop.
    r.firstFrameBeat += (double) (stride - 1) * r.hopBeats * 0.5;
    return true;
}

// Cancelling during the merge leaves `out` partly filled. The passes take progress from 0.12 to
// 0.87; the merge itself reports none.
bool blendAnalysis (const float* x, std::int64_t n, const AnalysisPassSettings& settings, int overlap, int blendMode, SpectralAnalysisResult& out,
                    const std::atomic<bool>& cancel, const PassProgress& progress)
{
    std::array<SpectralAnalysisResult, 5> passes;
    for (int j = 0; j < 5; ++j)
    {
        auto s = settings;
        s.fftOrder = 9 + j;
        s.fftSize = 1 << s.fftOrder;
        // Each pass has its own hop, so their frame grids differ: an overlap of 4 gives 128
        // samples for FFT 512 and 2048 for FFT 8192. The floor of 64 limits the frame count at
        // high overlaps.
        s.hop = std::max (s.fftSize / std::max (overlap, 1), 64);
        PassProgress p { progress.report, 0.12f + 0.15f * (float) j, 0.15f };
        if (! analysePass (x, n, s, passes[(size_t) j], cancel, p))
            return false;
    }
    // The finest time grid becomes the output grid; on a tie the shorter FFT wins.
    int master = 0;
    for (int j = 1; j < 5; ++j)
        if (passes[(size_t) j].frameCount > passes[(size_t) master].frameCount)
            master = j;
    const auto& m = passes[(size_t) master];

    std::vector<std::array<double, 5>> weights;
    // Mode 1 leaves the table empty, and the peak scoring below then uses a weight of 1.
    if (blendMode == 0 || blendMode == 2)
    {
        weights.resize (bins);
        for (int i = 0; i < bins; ++i)
        {
            const double hz = std::pow (2.0, (21.0 + i / 4.0 - 69.0) / 12.0) * settings.referencePitch;
            // Each pass is centred on an octave, from 15 for FFT 512 down to 7 for FFT 8192, and
            // fades out two octaves away. At 440 Hz (8.78) FFT 4096 gets about 0.985 and FFT 8192
            // about 0.015. Without the clamp the lowest bins would lie out of reach of every pass
            // and have no weight at all.
            const double u = juce::jlimit (7.0, 15.0, std::log2 (hz));
            double sum = 0.0;
            for (int j = 0; j < 5; ++j)
            {
                const double w = std::max (0.0, 1.0 - std::abs (u - (15.0 - 2.0 * j)) * 0.5);
                weights[(size_t) i][(size_t) j] = w * w;
                sum += w * w;
            }
            for (auto& w : weights[(size_t) i])
                w = sum > 0.0 ? w / sum : 0.0;
        }
    }

    out = {};
    out.frameCount = m.frameCount;
    out.firstFrameBeat = m.firstFrameBeat;
    out.lastFrameBeat = m.lastFrameBeat;
    out.hopBeats = m.hopBeats;
    out.frameBeats = m.frameBeats;
    out.dense.assign ((size_t) m.frameCount * bins, 0.0f);
    out.frameLevel.assign ((size_t) m.frameCount, 0.0f);
    out.peakOffsets.assign ((size_t) m.frameCount + 1, 0);
    out.peakMax.assign ((size_t) m.frameCount, 0.0f);

    std::array<double, 5> v {};
    for (int i = 0; i < m.frameCount; ++i)
    {
        if (cancel.load (std::memory_order_relaxed))
            return false;
        const double t = m.firstFrameBeat + i * m.frameBeats;
        std::array<int, 5> k0 {}, k1 {};
        std::array<double, 5> g {};
        for (int j = 0; j < 5; ++j)
        {
            const auto& p = passes[(size_t) j];
            // The position of beat t on this pass's own frame grid, held inside it, so the ends
            // repeat the first or last frame. This x hides the sample pointer of the same name.
            const double x = juce::jlimit (0.0, (double) std::max (0, p.frameCount - 1), (t - p.firstFrameBeat) / std::max (p.frameBeats, 1.0e-9));
            k0[(size_t) j] = (int) std::floor (x);
            k1[(size_t) j] = std::min (k0[(size_t) j] + 1, p.frameCount - 1);
            g[(size_t) j] = x - k0[(size_t) j];
            // Rows are normalised and carry no loudness, so it is taken from the loudest pass at
            // the earlier of the two frames, without interpolation.
            out.frameLevel[(size_t) i] = std::max (out.frameLevel[(size_t) i], p.frameLevel[(size_t) k0[(size_t) j]]);
        }
        float* row = out.dense.data() + (size_t) i * bins;
        for (int b = 0; b < bins; ++b)
        {
            for (int j = 0; j < 5; ++j)
            {
                const auto& p = passes[(size_t) j];
                v[(size_t) j] = (1.0 - g[(size_t) j]) * p.dense[(size_t) k0[(size_t) j] * bins + b] + g[(size_t) j] * p.dense[(size_t) k1[(size_t) j] * bins + b];
            }
            double value = 0.0;
            if (blendMode == 1)
                value = *std::max_element (v.begin(), v.end());
            else if (blendMode == 2)
                for (int j = 0; j < 5; ++j)
                    value += weights[(size_t) b][(size_t) j] * v[(size_t) j];
            else if (std::any_of (v.begin(), v.end(), [] (double e) { return e > 0.02; }))
            {
                // The floor of 0.02 keeps one silent pass from wiping out the product: 0.8 and 0
                // at equal weights give √(0.8 × 0.02) = 0.126.
                double logSum = 0.0;
                for (int j = 0; j < 5; ++j)
                    logSum += weights[(size_t) b][(size_t) j] * std::log (std::max (v[(size_t) j], 0.02));
                value = std::exp (logSum);
                // A result no higher than the floor means no weighted pass had anything there, so
                // it becomes true silence.
                if (value <= 0.02)
                    value = 0.0;
            }
            row[b] = (float) value;
        }
        // Blending can lower the row's maximum, so the row is scaled to 1 again.
        const float top = *std::max_element (row, row + bins);
        if (top > 0.0f)
            for (int b = 0; b < bins; ++b)
                row[b] /= top;
    }

    // The score only decides which peaks survive; the level is what gets stored.
    struct Scored
    {
        SpectralPeak peak;
        double score;
    };
    std::vector<Scored> merged;
    for (int k = 0; k < m.frameCount; ++k)
    {
        if (cancel.load (std::memory_order_relaxed))
            return false;
        const double t = m.firstFrameBeat + k * m.frameBeats;
        merged.clear();
        for (int j = 0; j < 5; ++j)
        {
            const auto& p = passes[(size_t) j];
            if (p.frameCount <= 0 || (int) p.peakOffsets.size() != p.frameCount + 1)
                continue;
            // Peaks have no common grid to interpolate on, so the nearest frame is taken.
            const int f = juce::jlimit (0, p.frameCount - 1, (int) std::lround ((t - p.firstFrameBeat) / std::max (p.frameBeats, 1.0e-9)));
            // Undoes the scaling of flushFrame: a peak stored as 0.5 in a frame whose peakMax is
            // 0.8 counts as 0.4.
            const double gain = (int) p.peakMax.size() == p.frameCount ? p.peakMax[(size_t) f] : 1.0;
            for (auto e = p.peakOffsets[(size_t) f]; e < p.peakOffsets[(size_t) f + 1]; ++e)
            {
                const auto& peak = p.peaks[(size_t) e];
                const double level = gain * peak.level;
                const double w = weights.empty() ? 1.0 : weights[(size_t) juce::jlimit (0, bins - 1, (int) std::lround ((peak.pitch - 21.0) * 4.0))][(size_t) j];
                // Unstable peaks, or peaks from a pass with little weight at that pitch, are
                // ranked lower but not ruled out: at level 0.8 the score runs from 0.1 to 0.8.
                const double score = (peak.stability * 0.75 + 0.25) * level * (w * 0.5 + 0.5);
                // Sightings within a tenth of a semitone count as one peak, and the better score
                // wins even if its level is lower.
                auto near = std::find_if (merged.begin(), merged.end(), [&] (const Scored& q) { return std::abs (q.peak.pitch - peak.pitch) <= 0.1f; });
                if (near == merged.end())
                    merged.push_back ({ { peak.pitch, (float) level, peak.stability }, score });
                else if (score > near->score)
                    *near = { { peak.pitch, (float) level, peak.stability }, score };
            }
        }
        if (merged.size() > (size_t) SpectralGrid::maxPeaksPerFrame)
        {
            std::nth_element (merged.begin(), merged.begin() + SpectralGrid::maxPeaksPerFrame, merged.end(),
                              [] (const Scored& a, const Scored& b) { return a.score > b.score; });
            merged.resize ((size_t) SpectralGrid::maxPeaksPerFrame);
        }
        float top = 0.0f;
        for (const auto& q : merged)
            top = std::max (top, q.peak.level);
        out.peakMax[(size_t) k] = top;
        std::sort (merged.begin(), merged.end(), [] (const Scored& a, const Scored& b) { return a.peak.pitch < b.peak.pitch; });
        for (auto q : merged)
        {
            if (top > 0.0f)
                q.peak.level /= top;
            out.peaks.push_back (q.peak);
        }
        out.peakOffsets[(size_t) k + 1] = (std::int32_t) out.peaks.size();
    }
    return true;
}

// Overlap-adds windowed blocks of the input at a fixed output step, shifting each block so that it
// continues the waveform of the one before; this changes the duration but not the pitch.
std::vector<float> timeStretchWsola (const std::vector<float>& x, double factor, const std::atomic<bool>& cancel)
{
    const auto n = (std::int64_t) x.size();
    if (n <= 8191 || factor <= 0.05 || factor > 20.0)
        return x;
    const auto length = (std::int64_t) std::llround ((double) n * factor);
    // Also reached by long input with a small factor: 10000 samples at 0.1 would give 1000. The
    // caller then gets the original length back.
    if (length < 2048)
        return x;
    constexpr int block = 2048, step = 512;
    std::array<float, block> h {};
    for (int i = 0; i < block; ++i)
        h[(size_t) i] = (float) (0.5 * (1.0 - std::cos (twoPi * i / 2047.0)));
    // y sums the blocks and z their windows. The extra block of room lets the last one run past
    // the end before the trim.
    std::vector<float> y ((size_t) (length + block), 0.0f), z ((size_t) (length + block), 0.0f);
    const auto maxStart = std::max<std::int64_t> (n - block, 0);
    // Compares what followed the previous block in the input, one step of 512 samples later, with
    // the start of a candidate. The larger the product sum, the better the two join.
    const auto score = [&] (std::int64_t prev, std::int64_t at) {
        double sum = 0.0;
        for (int k = 0; k < 256; ++k)
            sum += (double) x[(size_t) (prev + 512 + k)] * x[(size_t) (at + k)];
        return sum;
    };
    std::int64_t prev = 0;
    for (std::int64_t c = 0, d = 0; d < length; ++c, d += step)
    {
        if (c % 64 == 0 && cancel.load (std::memory_order_relaxed))
            return {};
        // Where this output position falls in the input: at a factor of 2, output 1024 reads from
        // 512.
        auto a = juce::jlimit<std::int64_t> (0, maxStart, (std::int64_t) (d / factor));
        // The first block has nothing to match. The bound keeps the 256 samples read from prev +
        // 512 inside the input.
        if (c > 0 && prev + 768 < n)
        {
            const auto fits = [&] (int offset) { return a + offset >= 0 && a + offset + block <= n; };
            int best = 0;
            double bestScore = -1.0e300;
            bool found = false;
            // Every eighth offset within ±640 is tried first, then each single offset around the
            // winner, which costs far less than testing all 1281.
            for (int offset = -640; offset <= 640; offset += 8)
                if (fits (offset))
                {
                    const double sc = score (prev, a + offset);
                    if (! found || sc > bestScore)
                    {
                        best = offset;
                        bestScore = sc;
                        found = true;
                    }
                }
            if (found)
            {
                const int coarse = best;
                for (int offset = coarse - 7; offset <= coarse + 7; ++offset)
                    if (fits (offset))
                    {
                        const double sc = score (prev, a + offset);
                        if (sc > bestScore)
                        {
                            best = offset;
                            bestScore = sc;
                        }
                    }
            }
            a = juce::jlimit<std::int64_t> (0, maxStart, a + best);
        }
        for (int i = 0; i < block && a + i < n; ++i)
        {
            y[(size_t) (d + i)] += x[(size_t) (a + i)] * h[(size_t) i];
            z[(size_t) (d + i)] += h[(size_t) i];
        }
        // Stores the shifted start, not the nominal one, since the next block must continue what
        // was really written.
        prev = a;
    }
    y.resize ((size_t) length);
    // Dividing by the summed windows evens out the overlap, also at the ends where fewer blocks
    // meet. Where the window sum is almost 0, as at the very first sample, the output is 0.
    for (std::int64_t k = 0; k < length; ++k)
        y[(size_t) k] = z[(size_t) k] > 0.001f ? y[(size_t) k] / z[(size_t) k] : 0.0f;
    return y;
}

double medianPitchOf (const SpectralAnalysisResult& r)
{
    if (r.frameLevel.empty())
        return -1.0;
    const float maxLevel = *std::max_element (r.frameLevel.begin(), r.frameLevel.end());
    std::vector<std::pair<int, float>> pairs;
    for (int o = 0; o < r.frameCount; ++o)
    {
        const float level = r.frameLevel[(size_t) o];
        // Frames below 5 % of the loudest are left out, so long quiet stretches do not pull the
        // median.
        if (level <= 0.0f || level < 0.05f * maxLevel)
            continue;
        const float* row = r.dense.data() + (size_t) o * bins;
        pairs.emplace_back ((int) (std::max_element (row, row + bins) - row), level);
    }
    if (pairs.empty())
        return -1.0;
    std::sort (pairs.begin(), pairs.end(), [] (const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second > b.second; });
    double total = 0.0;
    for (const auto& p : pairs)
        total += p.second;
    double running = 0.0;
    int bin = pairs.back().first;
    // Walks up the bins until half the total level is passed. With bin 156 at 1.0 and 0.5 and bin
    // 204 at 0.9, half is 1.2, reached in bin 156, which is pitch 60.
    for (const auto& p : pairs)
    {
        running += p.second;
        if (running >= total * 0.5)
        {
            bin = p.first;
            break;
        }
    }
    return bin * 0.25 + 21.0;
}
} // namespace glimmerkey::spectral
