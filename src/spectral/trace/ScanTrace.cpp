#include "spectral/trace/ScanTrace.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace glimmerkey::spectral
{
namespace
{
struct Candidate
{
    double position = 0.0; ///< bins while listed, MIDI once picked
    float salience = 0.0f;
};

struct Track
{
    int startFrame = 0;
    std::vector<double> pitches;
    std::vector<float> saliences;
    int missed = 0, matched = 0;
    bool confirmed = false;
};

double roundHalfAway (double v) noexcept
{
    return v < 0.0 ? -std::floor (-v + 0.5) : std::floor (v + 0.5);
}

double upperMedian (std::vector<double> v)
{
    std::nth_element (v.begin(), v.begin() + (std::ptrdiff_t) (v.size() / 2), v.end());
    return v[v.size() / 2];
}

class Tracer
{
public:
    Tracer (const ScanGrid& g, const TraceSettings& s) : grid (g), settings (s)
    {
        hop = (grid.spanEndBeat - grid.spanStartBeat) / std::max (grid.frameCount, 1) * 60.0 / grid.tempo;
        gapFrames = std::max (1, (int) roundHalfAway (settings.gapMs / 1000.0 / hop));
        minNoteFrames = std::max (1, (int) roundHalfAway (settings.minNoteMs / 1000.0 / hop));
        medianFrames = std::max (1, (int) roundHalfAway (settings.medianMs / 1000.0 / hop)) | 1;
        for (int h = 1; h <= settings.harmonics; ++h)
        {
            offsets.push_back (12.0 * std::log2 ((double) h) * grid.binsPerSemitone);
            weights.push_back (1.0 / std::pow ((double) h, settings.harmonicPower));
        }
    }

    /** Flatness and (with frame levels) weights of every frame, which the whole-grid run needs. */
    void measureFrames()
    {
        flatness.resize ((size_t) grid.frameCount);
        for (int f = 0; f < grid.frameCount; ++f)
            flatness[(size_t) f] = flatnessOf (f);
        if (grid.frameLevels != nullptr)
        {
            computeFrameWeights();
            measureFrameEnergy (0, grid.frameCount);
        }
    }

    /** Each frame's energy over the whole grid in decibels, rebuilt from its normalised row and its
        level (both on the scan's decibel scale). The sum over all partials marks a release and a
        re-attack more steadily than the loudest bin, which dips whenever one partial beats. Bins
        more than `energyFloorDb` under the frame's loudest add less than 0.02 dB together (348 of
        them at 10^-5 each), so they are skipped: the power of every bin of every frame was most of
        the whole trace's time. */
    void measureFrameEnergy (int from, int to)
    {
        energyDb.resize ((size_t) grid.frameCount);
        for (int f = from; f < to; ++f)
        {
            const double level = grid.frameLevels[f];
            const float* row = grid.rows + (size_t) f * (size_t) grid.binCount;
            const float loudest = *std::max_element (row, row + grid.binCount);
            double energy = 0.0;
            if (level > 0.0 && loudest > 0.0f)
            {
                // 10^((v x level x 90 - 90) / 10) = 10^-9 x e^(v x level x 9 ln 10); the 10^-9 is
                // taken out of the sum and put back as -90 dB.
                const double k = level * 9.0 * std::log (10.0);
                const double least = std::max (0.0, loudest - energyFloorDb / (level * 90.0));
                for (int b = 0; b < grid.binCount; ++b)
                    if (row[b] > 0.0f && row[b] >= least)
                        energy += std::exp (k * row[b]);
            }
            energyDb[(size_t) f] = energy > 0.0 ? 10.0 * std::log10 (energy) - 90.0 : -200.0;
        }
    }

    float value (int frame, int bin) const noexcept
    {
        if (frame < 0 || frame >= grid.frameCount || bin < 0 || bin >= grid.binCount)
            return 0.0f;
        return grid.rows[(size_t) frame * (size_t) grid.binCount + (size_t) bin];
    }

    double sample (int frame, double x) const noexcept
    {
        const int b = (int) std::floor (x);
        const double f = x - b;
        return (1.0 - f) * value (frame, b) + f * value (frame, b + 1);
    }

    double flatnessOf (int f) const
    {
        if (grid.binCount <= 0)
            return 1.0;
        double logSum = 0.0, sum = 0.0;
        for (int b = 0; b < grid.binCount; ++b)
        {
            const double v = std::max ((double) value (f, b), 1e-9);
            logSum += std::log (v);
            sum += v;
        }
        if (! (sum > 0.0))
            return 1.0;
        return std::exp (logSum / grid.binCount) / (sum / grid.binCount);
    }

    void computeFrameWeights()
    {
        const int n = grid.frameCount;
        // The scan's frame levels are decibels mapped to 0..1 (0 at -90 dB, 1 at 0 dB); the
        // weights and the voicing floor are ratios of amplitudes (-18 dB and -50 dB from the
        // loud frames), so they work on the levels turned back into amplitudes. On the mapped
        // scale a ratio of 0.003 lies within a fraction of a decibel of silence and no release
        // between two notes ever lost weight.
        std::vector<float> amplitude ((size_t) n);
        for (int f = 0; f < n; ++f)
            amplitude[(size_t) f] = grid.frameLevels[f] > 0.0f ? (float) std::pow (10.0, (grid.frameLevels[f] * 90.0 - 90.0) / 20.0) : 0.0f;
        std::vector<float> sorted (amplitude);
        std::sort (sorted.begin(), sorted.end());
        const double p95 = sorted[(size_t) std::floor (0.95 * (n - 1))];
        const double o = std::max (p95 * 0.125, 1e-12);
        frameWeight.resize ((size_t) n);
        std::vector<bool> voiced ((size_t) n), smooth ((size_t) n);
        for (int f = 0; f < n; ++f)
        {
            frameWeight[(size_t) f] = (float) std::pow (std::min (amplitude[(size_t) f] / o, 1.0), 2.0);
            voiced[(size_t) f] = flatness[(size_t) f] < 0.5 * settings.flatnessLimit && amplitude[(size_t) f] > 0.003 * p95;
        }
        for (int f = 0; f < n; ++f)
            smooth[(size_t) f] = (f == 0 || f == n - 1) ? voiced[(size_t) f] : (voiced[(size_t) f - 1] + voiced[(size_t) f] + voiced[(size_t) f + 1]) >= 2;
        const int minRun = std::max (3, minNoteFrames / 2);
        for (int f = 0; f < n;)
        {
            if (! smooth[(size_t) f])
            {
                ++f;
                continue;
            }
            int end = f;
            while (end < n && smooth[(size_t) end])
                ++end;
            if (end - f >= minRun)
                for (int k = f; k < end; ++k)
                    frameWeight[(size_t) k] = std::max (frameWeight[(size_t) k], 0.5f);
            f = end;
        }
    }

    std::vector<Candidate> peaks (int f) const
    {
        std::vector<Candidate> found;
        for (int b = 1; b + 1 < grid.binCount; ++b)
        {
            const float c = value (f, b);
            if (c < settings.peakFloor || c < value (f, b - 1) || ! (c > value (f, b + 1)))
                continue;
            const double l = std::log (std::max ((double) value (f, b - 1), 1e-9)), m = std::log (std::max ((double) c, 1e-9)),
                         r = std::log (std::max ((double) value (f, b + 1), 1e-9));
            const double d = l - 2.0 * m + r;
            const double delta = std::abs (d) > 1e-12 ? std::clamp (0.5 * (l - r) / d, -0.5, 0.5) : 0.0;
            found.push_back ({ b + delta, c });
        }
        std::stable_sort (found.begin(), found.end(), [] (const auto& a, const auto& b) { return a.salience > b.salience; });
        std::vector<Candidate> accepted;
        for (const auto& p : found)
        {
            if (accepted.size() >= 24)
                break;
            if (std::none_of (accepted.begin(), accepted.end(), [&] (const auto& a) { return std::abs (a.position - p.position) < grid.binsPerSemitone; }))
                accepted.push_back (p);
        }
        std::sort (accepted.begin(), accepted.end(), [] (const auto& a, const auto& b) { return a.position < b.position; });
        return accepted;
    }

    double harmonicSalience (int f, double x) const
    {
        // Harmonics above the grid read 0, like any sample outside it, and still count in the
        // total: dividing by the weights of the harmonics inside alone would score a peak near the
        // top by itself, so a strong upper harmonic (a clarinet's third) outscored its fundamental.
        double sum = 0.0, total = 0.0;
        for (size_t h = 0; h < offsets.size(); ++h)
        {
            if (x + offsets[h] < grid.binCount)
                sum += weights[h] * sample (f, x + offsets[h]);
            total += weights[h];
        }
        return total > 0.0 ? sum / total : 0.0;
    }

    bool isSuspicious (int f, double x, double s) const
    {
        const double y = x - 12.0 * grid.binsPerSemitone;
        if (y < 0.0 || harmonicSalience (f, y) <= settings.octaveRatio * s || sample (f, y) <= settings.peakFloor / 2.0)
            return false;
        const double third = y + 19.02 * grid.binsPerSemitone;
        return third >= grid.binCount || sample (f, third) > settings.peakFloor / 2.0;
    }

    std::vector<Candidate> picks (int f) const
    {
        if (flatness[(size_t) f] > settings.flatnessLimit || (! frameWeight.empty() && frameWeight[(size_t) f] <= 0.02f))
            return {};
        const float weight = frameWeight.empty() ? 1.0f : frameWeight[(size_t) f];
        auto list = peaks (f);
        for (auto& p : list)
            p.salience = (float) (harmonicSalience (f, p.position) * weight);
        std::vector<Candidate> chosen;
        if (settings.mono)
        {
            const Candidate* clean = nullptr;
            const Candidate* suspicious = nullptr;
            for (const auto& p : list)
            {
                if (p.salience < settings.minSalience)
                    continue;
                auto& slot = isSuspicious (f, p.position, p.salience) ? suspicious : clean;
                if (slot == nullptr || p.salience > slot->salience)
                    slot = &p;
            }
            const Candidate* pick = clean;
            if (suspicious != nullptr && (clean == nullptr || clean->salience < 0.4f * suspicious->salience))
                pick = suspicious;
            if (pick != nullptr)
                chosen.push_back (*pick);
        }
        else
        {
            std::vector<bool> excluded (list.size(), false);
            for (int round = 0; round < settings.maxVoices; ++round)
            {
                int best = -1;
                float bestSalience = settings.minSalience;
                for (size_t i = 0; i < list.size(); ++i)
                    if (! excluded[i] && list[i].salience > bestSalience && ! isSuspicious (f, list[i].position, list[i].salience))
                    {
                        best = (int) i;
                        bestSalience = list[i].salience;
                    }
                if (best < 0)
                    break;
                chosen.push_back (list[(size_t) best]);
                const double tolerance = settings.harmonicToleranceCents / 100.0 * grid.binsPerSemitone;
                for (size_t i = 0; i < list.size(); ++i)
                    for (const double o : offsets)
                        if (std::abs (list[i].position - (list[(size_t) best].position + o)) <= tolerance)
                            excluded[i] = true;
                excluded[(size_t) best] = true;
            }
        }
        for (auto& c : chosen)
            c.position = c.position / grid.binsPerSemitone + grid.lowestPitch;
        return chosen;
    }

    void continueTracks (int f, std::vector<Candidate> found)
    {
        std::vector<bool> used (found.size(), false);
        for (auto& t : active)
        {
            int nearest = -1;
            double distance = 0.0;
            const double reach = settings.continuationCents / 100.0 * (t.missed + 1);
            for (size_t i = 0; i < found.size(); ++i)
            {
                const double d = std::abs (found[i].position - t.pitches.back());
                if (! used[i] && d <= reach && (nearest < 0 || d < distance))
                {
                    nearest = (int) i;
                    distance = d;
                }
            }
            if (nearest < 0)
            {
                ++t.missed;
                continue;
            }
            const double from = t.pitches.back(), to = found[(size_t) nearest].position;
            for (int k = 1; k <= t.missed; ++k)
            {
                t.pitches.push_back (from + (to - from) * k / (t.missed + 1));
                t.saliences.push_back (0.0f);
            }
            t.missed = 0;
            t.pitches.push_back (to);
            t.saliences.push_back (found[(size_t) nearest].salience);
            used[(size_t) nearest] = true;
            if (++t.matched >= settings.confirmFrames)
                t.confirmed = true;
        }
        for (size_t i = active.size(); i-- > 0;)
            if (active[i].missed > gapFrames)
            {
                if (active[i].confirmed && (int) active[i].pitches.size() >= minNoteFrames)
                    finished.push_back (std::move (active[i]));
                active.erase (active.begin() + (std::ptrdiff_t) i);
            }
        for (size_t i = 0; i < found.size(); ++i)
            if (! used[i] && found[i].salience >= 1.5f * settings.minSalience && ! (settings.mono && ! active.empty()))
            {
                Track t;
                t.startFrame = f;
                t.pitches.push_back (found[i].position);
                t.saliences.push_back (found[i].salience);
                t.matched = 1;
                t.confirmed = t.matched >= settings.confirmFrames;
                active.push_back (std::move (t));
            }
    }

    void correctOctave (Track& t) const
    {
        const auto score = [&] (double shift) {
            double sum = 0.0;
            int count = 0;
            for (size_t k = 0; k < t.pitches.size(); ++k)
            {
                const double x = (t.pitches[k] + shift - grid.lowestPitch) * grid.binsPerSemitone;
                if (x < 0.0 || x >= grid.binCount)
                    continue;
                sum += sample (t.startFrame + (int) k, x);
                ++count;
            }
            return count > 0 ? sum / count : 0.0;
        };
        const double s0 = score (0.0), down = score (-12.0), up = score (12.0);
        double shift = 0.0, best = s0;
        if (down > best)
            shift = -12.0, best = down;
        if (up > best)
            shift = 12.0, best = up;
        if (shift != 0.0 && best > 1.6 * s0 && best > settings.peakFloor)
            for (auto& p : t.pitches)
                p += shift;
    }

    /** Cuts a track where its sound is attacked again: the energy falls at least `reattackDipDb`
        under the loudest frame of the track within `reattackWindowMs` on either side, stays down
        for `reattackHoldMs`, and comes back. Neither the picks nor the weights see that release:
        every row is normalised to its own maximum, the weights saturate 18 dB under the loud
        frames and a voiced run holds them at 0.5, so repeats of one pitch would chain into one
        note. The scan's levels drop by several decibels in single frames (a partial falling
        between two grid bins), so the energy is first taken as its maximum over `reattackSmoothMs`
        on either side. The cut goes where the energy rises most over `span` frames (twice the
        smoothing) on the way out of the dip, which is where the new attack lies: over a single
        frame, a flicker of the release (partials beating) outran an attack that climbs over
        several frames and started the note tens of milliseconds early. */
    std::vector<Track> splitAtReattacks (const Track& t) const
    {
        const int n = (int) t.pitches.size();
        if (energyDb.empty() || n < 3)
            return { t };
        const auto frames = [this] (double ms, int least) { return std::max (least, (int) roundHalfAway (ms / 1000.0 / hop)); };
        const int window = frames (reattackWindowMs, 2), smooth = frames (reattackSmoothMs, 0), hold = frames (reattackHoldMs, 1);
        const int span = std::max (2, 2 * smooth);
        const auto loudest = [n] (const std::vector<double>& e, int from, int to) {
            double most = -1.0e9;
            for (int i = std::max (from, 0); i < std::min (to, n); ++i)
                most = std::max (most, e[(size_t) i]);
            return most;
        };
        std::vector<double> raw ((size_t) n), energy ((size_t) n);
        for (int i = 0; i < n; ++i)
            raw[(size_t) i] = energyDb[(size_t) (t.startFrame + i)];
        for (int i = 0; i < n; ++i)
            energy[(size_t) i] = loudest (raw, i - smooth, i + smooth + 1);
        std::vector<bool> dip ((size_t) n, false);
        for (int i = 1; i + 1 < n; ++i)
            dip[(size_t) i] = energy[(size_t) i] <= loudest (energy, i - window, i) - reattackDipDb
                              && energy[(size_t) i] <= loudest (energy, i + 1, i + 1 + window) - reattackDipDb;
        std::vector<int> cuts;
        for (int i = 1; i < n;)
        {
            if (! dip[(size_t) i])
            {
                ++i;
                continue;
            }
            int end = i;
            while (end < n && dip[(size_t) end])
                ++end;
            // `end` is the first frame out of the dip (n when the track ends in it: no re-attack).
            if (end < n && end - i >= hold)
            {
                const auto rise = [&] (int k) { return energy[(size_t) k] - energy[(size_t) std::max (k - span, 0)]; };
                int cut = i + 1;
                for (int k = i + 2; k <= end; ++k)
                    if (rise (k) > rise (cut))
                        cut = k;
                cuts.push_back (std::min (cut + smooth, n - 1)); // the maximum filter moved every rise `smooth` frames early
            }
            i = end;
        }
        return piecesBetween (t, cuts);
    }

    /** Whether a segment split off at a pitch change is only the release of the segment before
        it: short, never attacked (its energy rises little over its first frame) and far quieter
        than that note. A bend that is reset as its note ends leaves the release ringing at another
        pitch, which the jump split cuts off; kept, it became a short false note after the real one. */
    bool isReleaseOf (const Track& fragment, const Track& before) const
    {
        const int n = (int) fragment.pitches.size();
        if (energyDb.empty() || n * hop * 1000.0 > releaseMs)
            return false;
        const auto loudest = [this] (const Track& t) {
            double most = -1.0e9;
            for (size_t k = 0; k < t.pitches.size(); ++k)
                most = std::max (most, energyDb[(size_t) t.startFrame + k]);
            return most;
        };
        const double peak = loudest (fragment);
        return peak <= loudest (before) - releaseDropDb && peak <= energyDb[(size_t) fragment.startFrame] + releaseRiseDb;
    }

    /** A track's notes-to-be: cut at its re-attacks, split at its pitch jumps, and without the
        releases that a jump split cuts off. */
    std::vector<Track> segmentsOf (const Track& t) const
    {
        std::vector<Track> kept;
        for (const auto& piece : splitAtReattacks (t))
        {
            const auto segments = split (piece);
            for (size_t k = 0; k < segments.size(); ++k)
                if (k == 0 || ! isReleaseOf (segments[k], segments[k - 1]))
                    kept.push_back (segments[k]);
        }
        return kept;
    }

    std::vector<Track> split (const Track& t) const
    {
        const int n = (int) t.pitches.size();
        std::vector<double> m ((size_t) n);
        const int k = medianFrames / 2;
        for (int i = 0; i < n; ++i)
            m[(size_t) i] = upperMedian (std::vector<double> (t.pitches.begin() + std::max (0, i - k), t.pitches.begin() + std::min (n, i + k + 1)));
        const double tol = settings.splitCents / 100.0;
        const int transition = std::max ((int) roundHalfAway (settings.transitionMs / 1000.0 / hop), 1);
        const int stable = std::max ((int) roundHalfAway (settings.stableMs / 1000.0 / hop), 1);
        const auto span = [&] (int a, int b) {
            if (b - a < 1)
                return 0.0;
            const auto [lo, hi] = std::minmax_element (m.begin() + a, m.begin() + b + 1);
            return *hi - *lo;
        };
        std::vector<int> splits;
        for (int i = 0; i <= n - 2;)
        {
            int j = i;
            while (j < n - 1 && std::abs (m[(size_t) j + 1] - m[(size_t) i]) < tol && j - i < transition)
                ++j;
            const int e = j + 1;
            bool jump = ! (std::abs (m[(size_t) std::min (e, n - 1)] - m[(size_t) i]) < tol || j - i + 1 > transition);
            // The pitch a jump leaves is m[i], so it belongs to the stretch that must have held
            // still: without it, a frame on the way between two pitches (right after a cut, where
            // the filled-in ramp lies) counted as a settled pitch and split the change twice.
            if (jump && i > std::max (i - stable, 0) && span (std::max (i - stable, 0), i) >= 1.2 * tol)
                jump = false;
            // The new pitch must hold still for `stable` frames from where it arrives, and it must
            // arrive within `transition` frames of leaving the old one. Measuring the stillness
            // from the first frame away from the old pitch would count only changes done within one
            // frame: a slur, or a change across missed frames that the continuation filled with a
            // ramp, still moves there, so such a change was never split and two notes became one.
            int arrival = -1;
            // Past the first frame the window must fit in the track: a glide that runs into the
            // track's end would otherwise settle in a window cut short there.
            if (jump && (std::min (j + stable, n - 1) <= e || span (e, std::min (j + stable, n - 1)) < 1.2 * tol))
                arrival = e;
            for (int a = e + 1; jump && arrival < 0 && a + stable - 1 < n && a - j <= transition; ++a)
                if (std::abs (m[(size_t) a] - m[(size_t) i]) >= tol && span (a, a + stable - 1) < 1.2 * tol)
                    arrival = a;
            jump = jump && arrival >= 0;
            if (jump)
            {
                // The cut goes at the first frame that has left the old pitch. Frames i..j are the
                // old pitch's last stretch, found from up to `transition` frames ahead, so their
                // middle lay as much as half the transition time before the change: the new note
                // began that early and took the old one's last frames.
                splits.push_back (e);
                i = arrival;
            }
            else
                ++i;
        }
        if (settings.splitAtSemitones)
            for (int i = 1; i < n; ++i)
                if (std::floor (m[(size_t) i - 1] + 0.5) != std::floor (m[(size_t) i] + 0.5) && (splits.empty() || i - splits.back() >= stable))
                    splits.push_back (i);
        std::sort (splits.begin(), splits.end());
        splits.erase (std::unique (splits.begin(), splits.end()), splits.end());
        return piecesBetween (t, splits);
    }

    /** The pieces of a track between its cut frames (ascending, inside the track); pieces shorter
        than a note are dropped, and a track with no piece left stays whole. */
    std::vector<Track> piecesBetween (const Track& t, std::vector<int> cuts) const
    {
        std::vector<Track> pieces;
        int from = 0;
        cuts.push_back ((int) t.pitches.size());
        for (const int to : cuts)
        {
            if (to - from >= minNoteFrames)
            {
                Track piece;
                piece.startFrame = t.startFrame + from;
                piece.pitches.assign (t.pitches.begin() + from, t.pitches.begin() + to);
                piece.saliences.assign (t.saliences.begin() + from, t.saliences.begin() + to);
                piece.confirmed = true;
                pieces.push_back (std::move (piece));
            }
            from = to;
        }
        if (pieces.empty())
            pieces.push_back (t);
        return pieces;
    }

    TracedNote toNote (const Track& t) const
    {
        const int n = (int) t.pitches.size();
        std::vector<double> p = t.pitches;
        if (n > 4)
        {
            std::vector<double> q = p;
            for (int i = 0; i < n; ++i)
            {
                const double med = upperMedian (std::vector<double> (p.begin() + std::max (0, i - 2), p.begin() + std::min (n, i + 3)));
                if (std::abs (p[(size_t) i] - med) > 0.7)
                    q[(size_t) i] = med;
            }
            std::vector<double> r = q;
            for (int i = 0; i < n; ++i)
                r[(size_t) i] = upperMedian (std::vector<double> (q.begin() + std::max (0, i - 1), q.begin() + std::min (n, i + 2)));
            p = r;
            for (int i = 1; i + 1 < n; ++i)
                p[(size_t) i] = 0.25 * r[(size_t) i - 1] + 0.5 * r[(size_t) i] + 0.25 * r[(size_t) i + 1];
        }
        double reference = upperMedian (p);
        if (settings.pitchReference == 1)
            reference = p.front();
        else if (settings.pitchReference == 2)
            reference = p[(size_t) std::min (medianFrames, n - 1)];
        TracedNote note;
        note.note = std::clamp ((int) roundHalfAway (reference), 0, 127);
        note.startBeat = grid.frameCentreBeat (t.startFrame);
        note.lengthBeats = std::max ((grid.spanEndBeat - grid.spanStartBeat) / grid.frameCount, grid.frameCentreBeat (t.startFrame + n - 1) - note.startBeat);
        note.level = std::accumulate (t.saliences.begin(), t.saliences.end(), 0.0) / n;

        std::vector<double> time ((size_t) n), values ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            time[(size_t) i] = n > 1 ? (double) i / (n - 1) : 0.0;
            values[(size_t) i] = p[(size_t) i] - note.note;
        }
        std::vector<bool> keep ((size_t) n, false);
        keep.front() = keep.back() = true;
        std::vector<std::pair<int, int>> ranges { { 0, n - 1 } };
        while (! ranges.empty())
        {
            const auto [a, b] = ranges.back();
            ranges.pop_back();
            if (b <= a + 1)
                continue;
            int at = -1;
            double farthest = settings.simplifyCents / 100.0;
            for (int i = a + 1; i < b; ++i)
            {
                const double dt = time[(size_t) b] - time[(size_t) a];
                const double line = dt > 0.0 ? values[(size_t) a] + (values[(size_t) b] - values[(size_t) a]) * (time[(size_t) i] - time[(size_t) a]) / dt : values[(size_t) a];
                const double d = std::abs (values[(size_t) i] - line);
                if (d > farthest)
                {
                    farthest = d;
                    at = i;
                }
            }
            if (at >= 0)
            {
                keep[(size_t) at] = true;
                ranges.push_back ({ at, b });
                ranges.push_back ({ a, at });
            }
        }
        std::vector<int> kept;
        for (int i = 0; i < n; ++i)
            if (keep[(size_t) i])
            {
                kept.push_back (i);
                note.points.push_back ({ time[(size_t) i], values[(size_t) i] });
            }
        if (settings.fitHandles && note.points.size() > 2)
            fitHandles (note.points, kept, time, values);
        return note;
    }

    void fitHandles (std::vector<TracedPitchPoint>& pts, const std::vector<int>& kept, const std::vector<double>& time, const std::vector<double>& values) const
    {
        const int count = (int) pts.size();
        for (int i = 0; i < count; ++i)
        {
            const auto& prev = pts[(size_t) std::max (i - 1, 0)];
            const auto& next = pts[(size_t) std::min (i + 1, count - 1)];
            const double dt = next.time - prev.time;
            const double slope = dt > 1e-12 ? (next.value - prev.value) / dt : 0.0;
            const double d1 = i > 0 ? pts[(size_t) i].time - pts[(size_t) i - 1].time : 0.0;
            const double d2 = i + 1 < count ? pts[(size_t) i + 1].time - pts[(size_t) i].time : 0.0;
            auto& p = pts[(size_t) i];
            p.hasHandles = true;
            p.inX = -d1 / 3.0;
            p.inY = -d1 / 3.0 * slope;
            p.outX = d2 / 3.0;
            p.outY = d2 / 3.0 * slope;
        }
        for (int i = 0; i + 1 < count; ++i)
        {
            auto& left = pts[(size_t) i];
            auto& right = pts[(size_t) i + 1];
            const double t0 = left.time, t1 = right.time;
            const double c0 = left.value, c1 = left.value + left.outY, c2 = right.value + right.inY, c3 = right.value;
            double worst = 0.0;
            for (int s = kept[(size_t) i] + 1; s < kept[(size_t) i + 1]; ++s)
            {
                const double u = t1 > t0 ? (time[(size_t) s] - t0) / (t1 - t0) : 0.0;
                const double v = (1 - u) * (1 - u) * (1 - u) * c0 + 3 * (1 - u) * (1 - u) * u * c1 + 3 * (1 - u) * u * u * c2 + u * u * u * c3;
                worst = std::max (worst, std::abs (v - values[(size_t) s]));
            }
            if (worst > settings.handleToleranceCents / 100.0)
            {
                left.outX = left.outY = 0.0;
                right.inX = right.inY = 0.0;
            }
        }
    }

    std::vector<TracedNote> run (const std::atomic<bool>& cancel, const std::function<void (float)>& progress)
    {
        measureFrames();
        for (int f = 0; f < grid.frameCount; ++f)
        {
            if (cancel.load (std::memory_order_relaxed))
                return {};
            if (progress && f % 64 == 0)
                progress ((float) f * 0.8f / (float) grid.frameCount);
            continueTracks (f, picks (f));
        }
        for (auto& t : active)
            if (t.confirmed && (int) t.pitches.size() >= minNoteFrames)
                finished.push_back (std::move (t));
        active.clear();
        std::vector<TracedNote> notes;
        for (size_t i = 0; i < finished.size(); ++i)
        {
            if (cancel.load (std::memory_order_relaxed))
                return {};
            correctOctave (finished[i]);
            for (const auto& segment : segmentsOf (finished[i]))
                if (std::count_if (segment.saliences.begin(), segment.saliences.end(), [] (float s) { return s > 0.0f; }) * 2
                    >= (long) segment.saliences.size())
                    notes.push_back (toNote (segment));
            if (progress)
                progress (0.8f + 0.2f * (float) (i + 1) / (float) finished.size());
        }
        if (! notes.empty())
        {
            std::vector<double> levels;
            for (const auto& n : notes)
                levels.push_back (n.level);
            std::sort (levels.begin(), levels.end());
            const size_t count = levels.size();
            const double p5 = levels[(size_t) std::floor (0.05 * (double) count)];
            const double p95 = levels[std::min ((size_t) std::floor (0.95 * (double) count), count - 1)];
            for (auto& n : notes)
                n.velocity = (int) roundHalfAway (settings.minVelocity + (settings.maxVelocity - settings.minVelocity)
                                                                             * std::clamp ((n.level - p5) / (std::max (p5 + 0.000001, p95) - p5), 0.0, 1.0));
        }
        std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
        if (progress)
            progress (1.0f);
        return notes;
    }

    /** One track along a drawn path: each frame takes the strongest peak near the path, preferring
        one close to the previous frame's pitch; frames without one follow the path's own rise. Only
        the frames the path covers are measured, so a drag can re-run it on every move. */
    std::vector<TracedNote> guided (std::vector<TracePathPoint> path, double tolerance)
    {
        std::stable_sort (path.begin(), path.end(), [] (const auto& a, const auto& b) { return a.frame < b.frame; });
        const int first = (int) std::clamp (std::ceil (path.front().frame), 0.0, (double) grid.frameCount - 1);
        const int last = (int) std::clamp (std::floor (path.back().frame), 0.0, (double) grid.frameCount - 1);
        if (last < first || ! (tolerance > 0.0))
            return {};
        const auto pathPitch = [&path] (double frame) {
            if (frame <= path.front().frame)
                return path.front().pitch;
            if (frame >= path.back().frame)
                return path.back().pitch;
            const auto next = std::upper_bound (path.begin(), path.end(), frame, [] (double f, const auto& p) { return f < p.frame; });
            const auto& b = *next;
            const auto& a = *(next - 1);
            return b.frame > a.frame ? a.pitch + (b.pitch - a.pitch) * (frame - a.frame) / (b.frame - a.frame) : b.pitch;
        };
        const double reach = settings.continuationCents / 100.0;
        Track track;
        track.startFrame = first;
        bool found = false;
        double previous = 0.0;
        for (int f = first; f <= last; ++f)
        {
            const double e = pathPitch (f);
            double best = 0.0, bestPitch = 0.0;
            float bestSalience = 0.0f;
            if (flatnessOf (f) <= settings.flatnessLimit)
                for (const auto& p : peaks (f))
                {
                    const double pitch = p.position / grid.binsPerSemitone + grid.lowestPitch;
                    const double salience = harmonicSalience (f, p.position);
                    if (std::abs (pitch - e) > tolerance || salience < 0.3 * settings.minSalience)
                        continue;
                    const double g = (pitch - e) / tolerance;
                    double score = salience * std::exp (-2.0 * g * g);
                    if (found)
                    {
                        const double q = (pitch - previous) / reach;
                        score *= std::exp (-0.5 * q * q);
                    }
                    if (score > best)
                        best = score, bestPitch = pitch, bestSalience = (float) salience;
                }
            if (best > 0.0)
            {
                previous = bestPitch;
                found = true;
                track.pitches.push_back (bestPitch);
                track.saliences.push_back (bestSalience);
                continue;
            }
            const double pitch = found ? previous + (e - pathPitch (std::max (f - 1, first))) : e;
            if (found)
                previous = pitch;
            track.pitches.push_back (pitch);
            track.saliences.push_back (0.0f);
        }
        // The path's notes are made as the whole-scan run makes them, so a line drawn over a
        // repeated note is cut at its re-attack there too; only the frames the path covers are
        // measured.
        if (grid.frameLevels != nullptr)
            measureFrameEnergy (first, last + 1);
        std::vector<TracedNote> notes;
        for (const auto& segment : segmentsOf (track))
        {
            auto note = toNote (segment);
            note.velocity = (int) roundHalfAway (settings.minVelocity
                                                 + (settings.maxVelocity - settings.minVelocity) * std::clamp (2.0 * note.level, 0.0, 1.0));
            notes.push_back (std::move (note));
        }
        return notes;
    }

private:
    const ScanGrid& grid;
    const TraceSettings& settings;
    double hop = 0.0;
    int gapFrames = 1, minNoteFrames = 1, medianFrames = 1;
    std::vector<double> offsets, weights;
    std::vector<double> flatness;
    std::vector<float> frameWeight;
    std::vector<double> energyDb; ///< per frame, only with frame levels
    static constexpr double energyFloorDb = 50.0;
    static constexpr double reattackDipDb = 15.0, reattackWindowMs = 100.0, reattackSmoothMs = 10.0, reattackHoldMs = 10.0;
    /** A release fragment lasts at most `releaseMs`, peaks `releaseDropDb` or more under the note
        it follows and rises at most `releaseRiseDb` over its first frame (an attack rises more). */
    static constexpr double releaseMs = 150.0, releaseDropDb = 6.0, releaseRiseDb = 6.0;
    std::vector<Track> active, finished;
};
} // namespace

std::vector<TracedNote> traceNotesFromScan (const ScanGrid& grid, const TraceSettings& settings, const std::atomic<bool>& cancel,
                                            const std::function<void (float)>& progress)
{
    if (grid.rows == nullptr || grid.frameCount < 1 || grid.binCount < 1 || ! (grid.tempo > 0.0) || ! (grid.spanEndBeat > grid.spanStartBeat))
        return {};
    return Tracer (grid, settings).run (cancel, progress);
}

std::vector<TracedNote> traceGuidedPath (const ScanGrid& grid, const TraceSettings& settings, const std::vector<TracePathPoint>& path,
                                         double toleranceSemitones)
{
    if (path.size() < 2 || grid.rows == nullptr || grid.frameCount < 1 || grid.binCount < 1 || ! (grid.tempo > 0.0)
        || ! (grid.spanEndBeat > grid.spanStartBeat))
        return {};
    return Tracer (grid, settings).guided (path, toleranceSemitones);
}

std::vector<model::NoteData> tracedNotesToNoteData (const std::vector<TracedNote>& notes, bool ghosted)
{
    std::vector<model::NoteData> out;
    for (const auto& t : notes)
    {
        model::NoteData n;
        n.noteNumber = t.note;
        n.startBeat = t.startBeat;
        n.lengthBeats = t.lengthBeats;
        n.velocity = t.velocity;
        n.ghosted = ghosted;
        if (t.level < 0.1)
        {
            n.hasCustomColours = true;
            n.colourA = 0x80f59e0b;
            n.colourB = 0x80d97706;
        }
        for (const auto& p : t.points)
        {
            model::PitchPoint point;
            point.time = p.time;
            point.pitch = p.value;
            if (p.hasHandles)
            {
                point.handleInX = p.inX;
                point.handleInY = p.inY;
                point.handleOutX = p.outX;
                point.handleOutY = p.outY;
            }
            n.pitchPoints.push_back (point);
        }
        n.pressurePoints = { { 0.0, 1.0 }, { 1.0, 1.0 } };
        n.slidePoints = { { 0.0, 0.5 }, { 1.0, 0.5 } };
        n.panPoints = { { 0.0, 0.5 }, { 1.0, 0.5 } };
        out.push_back (std::move (n));
    }
    return out;
}
} // namespace glimmerkey::spectral
