#include "spectral/extract/NotesFromEvidence.h"

#include "spectral/extract/CancelFlag.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmerkey::extract
{
namespace
{
int framesFor (double seconds, double hopSec, int atLeast)
{
    return std::max (atLeast, (int) std::lround (seconds / hopSec));
}

/** The value at index n/2 of the sorted values (the upper middle one for an even count). */
double medianOf (std::vector<double>& values)
{
    std::nth_element (values.begin(), values.begin() + (std::ptrdiff_t) (values.size() / 2), values.end());
    return values[values.size() / 2];
}

double midiOf (float hz) noexcept
{
    return 69.0 + 12.0 * std::log2 (std::max ((double) hz, 0.001) / 440.0);
}

class NoteBuilder
{
public:
    NoteBuilder (const PitchEvidence& e, const NoteOptions& o, double tempoBpm, double firstBeat, const std::atomic<bool>* c)
        : ev (e), options (o), tempo (tempoBpm), startBeat (firstBeat), cancel (c), n ((int) e.frames.size()),
          hopSec (e.hop / e.sampleRate)
    {
        gapFrames = framesFor (options.maxGapMs / 1000.0, hopSec, 1);
        stableFrames = framesFor (0.03, hopSec, 3);
        jumpFrames = framesFor (0.11, hopSec, 2);
        confirmFrames = framesFor (0.04, hopSec, 3);
        holdFrames = framesFor (0.025, hopSec, 2);
        returnFrames = framesFor (0.25, hopSec, 4);
        onsetThreshold = 2.6 - 2.2 * juce::jlimit (0.0, 1.0, options.onsetSensitivity);
        vibratoLimit = std::max (0.5, options.maxVibratoCents / 100.0);
        edgeFrames = framesFor (0.03, hopSec, 2);
        smoothFrames = framesFor (0.0133, hopSec, 1);
        stepFrames = framesFor (0.0107, hopSec, 1);
        stepScale = 0.0107 / (stepFrames * hopSec);
        halfWindowSec = 0.5 * ev.frameSize / ev.sampleRate;
        centreLag = (int) std::lround ((double) (ev.centreOffset - ev.edgeOffset) / ev.hop);
        selectionSec = ev.sampleCount >= 1 ? (double) ev.sampleCount / ev.sampleRate : 1.0e9;
        shortGuard = ev.shortFrameSize > 0 ? 0.6 * ev.shortFrameSize / ev.sampleRate : halfWindowSec;
    }

    std::vector<ExtractedNote> run()
    {
        pitch = trackPitch (ev, cancel);
        if (isCancelled (cancel))
            return {};
        for (int i = 0; i < n; ++i)
        {
            if (i % 256 == 0 && isCancelled (cancel))
                return {};
            if (! inNote)
                considerStart (i);
            else
                step (i);
            if (discarded)
                return {};
        }
        if (inNote)
        {
            const int end = n - gapCount;
            emitNote (segmentStart, end, startTime, ev.centreTime (end), startFixed(), false);
        }
        if (discarded || isCancelled (cancel))
            return {};
        return std::move (notes);
    }

private:
    bool voiced (int i) const { return pitch[(size_t) i] >= 0.0; }
    double centre (int i) const { return ev.centreTime (i); }
    double edge (int i) const { return ev.edgeTime (i); }
    float onset (int i) const { return ev.frames[(size_t) i].onsetStrength; }
    bool startFixed() const { return split || lastAttack != segmentStart; }

    /** Frames i .. i + stableFrames - 1 all voiced and within 0.5 of their median (written to `reference`). */
    bool isStableStart (int i, double& reference)
    {
        if (i + stableFrames > n)
            return false;
        scratch.clear();
        for (int k = i; k < i + stableFrames; ++k)
        {
            if (! voiced (k))
                return false;
            scratch.push_back (pitch[(size_t) k]);
        }
        reference = medianOf (scratch);
        for (int k = i; k < i + stableFrames; ++k)
            if (std::abs (pitch[(size_t) k] - reference) > 0.5)
                return false;
        return true;
    }

    void considerStart (int i)
    {
        double median = 0.0;
        if (! voiced (i) || ! isStableStart (i, median))
            return;
        inNote = true;
        startTime = centre (i);
        const int lookBack = std::max (20, (int) std::lround ((2.0 * halfWindowSec + 0.03) / hopSec));
        for (int f = std::max (0, i - lookBack); f <= i; ++f)
            if (onset (f) > onsetThreshold)
            {
                startTime = edge (f);
                break;
            }
        segmentStart = lastAttack = changeFrame = i;
        reference = median;
        changePending = split = pitchSplit = gliding = false;
        gapCount = 0;
    }

    void step (int i)
    {
        if (lastAttack == segmentStart && ! split && onset (i) > onsetThreshold && edge (i) - startTime <= halfWindowSec + 0.02
            && startTime >= centre (segmentStart) - 1.0e-9)
        {
            startTime = edge (i);
            lastAttack = i;
            if (! voiced (i))
                return;
        }
        if (! voiced (i))
        {
            if (++gapCount >= gapFrames)
            {
                const int v = i - gapCount + 1;
                emitNote (segmentStart, v, startTime, centre (v), startFixed(), false);
                inNote = false;
            }
            return;
        }
        gapCount = 0;
        bool reattack = onset (i) > onsetThreshold && (i - lastAttack) * hopSec >= options.minNoteMs / 1000.0;
        // A change of pitch is seen as soon as the short window reaches the new note, its rise in
        // level some frames later: an attack within the reach of a late onset after a pitch split is
        // the attack of the note that split began, not another one after a sliver of it.
        if (reattack && pitchSplit && lastAttack == segmentStart && ! changePending
            && edge (i) - startTime <= halfWindowSec + 0.02)
        {
            lastAttack = i;
            reattack = false;
        }
        if (changePending)
            checkChange (i);
        else if (! reattack)
        {
            if (std::abs (pitch[(size_t) i] - reference) > 0.5)
            {
                changePending = true;
                changeFrame = i;
            }
        }
        else
        {
            emitNote (segmentStart, i, startTime, edge (i), startFixed(), true);
            segmentStart = lastAttack = changeFrame = i;
            startTime = edge (i);
            split = true;
            pitchSplit = false;
            changePending = gliding = false;
            reference = pitch[(size_t) i];
            double median = 0.0;
            if (isStableStart (i, median) || allVoiced (i, stableFrames))
                reference = median;
        }
    }

    bool allVoiced (int from, int count) const
    {
        if (from + count > n)
            return false;
        for (int k = from; k < from + count; ++k)
            if (! voiced (k))
                return false;
        return true;
    }

    void checkChange (int i)
    {
        if (i + confirmFrames > n || ! allVoiced (i, confirmFrames))
            return;
        scratch.assign (pitch.begin() + i, pitch.begin() + i + confirmFrames);
        const double m = medianOf (scratch);
        for (int k = i; k < i + confirmFrames; ++k)
            if (std::abs (pitch[(size_t) k] - m) > 0.5)
                return;
        if (std::abs (pitch[(size_t) (i + confirmFrames - 1)] - pitch[(size_t) i]) > 0.25)
            return;
        for (int k = i; k < std::min (n, i + confirmFrames + holdFrames); ++k)
            if (! voiced (k))
                return;

        if (gliding)
        {
            reference = m;
            changePending = false;
            gliding = ! isSteady (i);
            return;
        }

        bool returns = false, ends = false;
        for (int k = i; k < i + returnFrames; ++k)
        {
            if (k >= n || ! voiced (k))
            {
                ends = true;
                break;
            }
            if (std::abs (pitch[(size_t) k] - reference) <= 0.25)
            {
                returns = true;
                break;
            }
        }
        double swing = 0.0;
        // The vibrato measure stays within this note: a pitch further than vibratoLimit from both
        // the reference and the excursion is no vibrato of either but the next note, reached
        // legato through this one's release. The measure stops edgeFrames before it, as before
        // an unvoiced frame; taking it in would read as a swing far past any vibrato.
        int vibratoEnd = std::min (i + returnFrames, n);
        for (int k = i + 1; k < vibratoEnd; ++k)
            if (voiced (k) && std::abs (pitch[(size_t) k] - reference) > vibratoLimit && std::abs (pitch[(size_t) k] - m) > vibratoLimit)
            {
                vibratoEnd = std::max (i + 1, k - edgeFrames);
                break;
            }
        const double score = measureVibrato (std::max (segmentStart, i - returnFrames), vibratoEnd, swing);
        changePending = false;
        if ((returns || ends) && swing * 0.5 <= vibratoLimit && score < 0.45)
            return; // vibrato: the note keeps its pitch

        const int elapsed = i - changeFrame;
        if (std::abs (m - reference) <= 0.5)
        {
            if (elapsed > jumpFrames)
                reference = m;
        }
        else if (elapsed <= jumpFrames && rampFrames (i) <= jumpFrames)
        {
            const int s = changeFrame + elapsed / 2;
            emitNote (segmentStart, s, startTime, centre (s), startFixed(), true);
            segmentStart = lastAttack = changeFrame = s;
            startTime = centre (s);
            reference = m;
            split = pitchSplit = true;
        }
        else
            // A slow glide stays inside the note as bends. A ramp passes the settling check above
            // as soon as it crosses half a semitone, so the split also asks that the whole move,
            // from leaving the old pitch to reaching the new one, took at most jumpFrames:
            // without that every slow bend would cut its note.
        {
            reference = m;
            gliding = true;
        }
    }

    /** Frames the move took: from the last frame near the reference (before the pending change)
        to the first frame from i on where the pitch holds within 10 cents for confirmFrames. */
    int rampFrames (int i)
    {
        // Where the pitch stood before the move: the median of the frames before the change,
        // since the reference may have been taken at a vibrato's crest or trough.
        scratch.clear();
        for (int k = std::max (segmentStart, changeFrame - returnFrames); k < changeFrame; ++k)
            if (voiced (k))
                scratch.push_back (pitch[(size_t) k]);
        const double before = scratch.empty() ? reference : medianOf (scratch);
        int leave = changeFrame;
        while (leave > segmentStart && voiced (leave - 1) && std::abs (pitch[(size_t) leave - 1] - before) > 0.25)
            --leave;
        int arrive = i;
        while (arrive + confirmFrames <= n && allVoiced (arrive, confirmFrames) && ! isSteady (arrive))
            ++arrive;
        // A slow bend can pause on its way (a stepped bend holds each step for a few frames), which
        // reads as steady. Where the pitch jumpFrames later lies further the same way by more than
        // the steadiness tolerance, the move had not ended: it ends only where it comes within
        // that tolerance of the later pitch.
        const int later = arrive + jumpFrames;
        if (later < n && voiced (later))
        {
            scratch.clear();
            for (int k = later; k < std::min (n, later + confirmFrames) && voiced (k); ++k)
                scratch.push_back (pitch[(size_t) k]);
            const double settled = medianOf (scratch);
            const double direction = pitch[(size_t) arrive] - reference;
            if ((settled - pitch[(size_t) arrive]) * direction > 0.0 && std::abs (settled - pitch[(size_t) arrive]) > 0.1)
                while (arrive < later && std::abs (pitch[(size_t) arrive] - settled) > 0.1)
                    ++arrive;
        }
        return arrive - leave;
    }

    /** The pitch holds within 10 cents over frames i .. i + confirmFrames - 1. */
    bool isSteady (int i) const
    {
        if (i + confirmFrames > n)
            return true;
        const auto begin = pitch.begin() + i;
        const auto [lo, hi] = std::minmax_element (begin, begin + confirmFrames);
        return *hi - *lo <= 0.1;
    }

    double measureVibrato (int first, int last, double& swing)
    {
        for (int k = first; k < last; ++k)
            if (! voiced (k))
            {
                if (k - edgeFrames - first > edgeFrames)
                    last = k - edgeFrames;
                break;
            }
        smoothed.assign ((size_t) std::max (0, last - first), -1.0);
        for (int k = first; k < last; ++k)
        {
            if (! voiced (k))
                continue;
            scratch.clear();
            for (int j = std::max (0, k - smoothFrames); j <= std::min (n - 1, k + smoothFrames); ++j)
                if (voiced (j))
                    scratch.push_back (pitch[(size_t) j]);
            smoothed[(size_t) (k - first)] = medianOf (scratch);
        }
        double lo = 1.0e300, hi = -1.0e300, stepSize = 0.0;
        for (size_t k = 0; k < smoothed.size(); ++k)
        {
            if (smoothed[k] < 0.0)
                continue;
            lo = std::min (lo, smoothed[k]);
            hi = std::max (hi, smoothed[k]);
            if (k + (size_t) stepFrames < smoothed.size() && smoothed[k + (size_t) stepFrames] >= 0.0)
                stepSize = std::max (stepSize, std::abs (smoothed[k + (size_t) stepFrames] - smoothed[k]));
        }
        swing = hi > lo ? hi - lo : 0.0;
        return swing <= 1.0e-6 ? 1.0 : stepSize * stepScale / swing;
    }

    void emitNote (int first, int end, double start, double stop, bool startIsFixed, bool endIsFixed)
    {
        end = std::min (end, n);
        if (end <= first)
            return;
        const double minLength = options.minNoteMs / 1000.0;
        if (! (startIsFixed && endIsFixed))
            trimByLevel (first, end, start, stop, startIsFixed, endIsFixed, minLength);
        start = std::max (start, 0.0);
        stop = std::min (stop, selectionSec);
        if (stop - start < minLength)
            return;

        usable.clear();
        for (int k = first; k < end; ++k)
        {
            if (! voiced (k))
                continue;
            const double guard = ev.frames[(size_t) k].usedShortWindow ? shortGuard : halfWindowSec;
            if ((startIsFixed && centre (k) < start + guard) || (endIsFixed && centre (k) > stop - guard))
                continue;
            usable.push_back (k);
        }
        if (usable.empty())
            for (int k = first; k < end; ++k)
                if (voiced (k))
                    usable.push_back (k);
        if (usable.empty())
            return;

        ExtractedNote note;
        const int head = std::max (3, (int) std::lround (0.05 / hopSec));
        scratch.clear();
        for (size_t u = 0; u < usable.size() && (int) u < head; ++u)
            scratch.push_back (pitch[(size_t) usable[u]]);
        const double headMedian = medianOf (scratch);
        note.noteNumber = (int) std::lround (headMedian);
        note.centsOffset = (headMedian - note.noteNumber) * 100.0;
        const double span = std::max (stop - start, 1.0e-6);
        scratch.clear();
        for (const int k : usable)
        {
            const double position = (centre (k) - start) / span;
            if (position >= 0.2 && position <= 0.8)
                scratch.push_back (pitch[(size_t) k]);
        }
        if (! scratch.empty())
            note.centsOffset = (medianOf (scratch) - note.noteNumber) * 100.0;

        points.clear();
        double confidenceSum = 0.0;
        for (const int k : usable)
        {
            const double conf = ev.frames[(size_t) k].confidence;
            points.push_back ({ juce::jlimit (0.0, 1.0, (centre (k) - start) / span), (pitch[(size_t) k] - note.noteNumber) * 100.0, conf });
            confidenceSum += conf;
        }
        std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.position < b.position; });
        if (points.front().position > 0.0)
        {
            auto p = points.front();
            p.position = 0.0;
            points.insert (points.begin(), p);
        }
        if (points.back().position < 1.0)
        {
            auto p = points.back();
            p.position = 1.0;
            points.push_back (p);
        }
        if (! simplify (note.bends))
        {
            discarded = true;
            return;
        }
        note.confidence = confidenceSum / (double) usable.size();

        double loudest = -120.0;
        const int velocityEnd = std::min (first + std::max (2, (int) std::lround (0.06 / hopSec)), end);
        for (int k = first; k < velocityEnd; ++k)
            loudest = std::max (loudest, (double) ev.frames[(size_t) k].levelDb);
        loudest = juce::jlimit (-40.0, -6.0, loudest);
        note.velocity = juce::jlimit (1, 127, (int) std::lround ((loudest + 40.0) / 34.0 * 87.0 + 40.0));

        note.startBeat = start * tempo / 60.0 + startBeat;
        note.lengthBeats = std::max (stop - start, 1.0e-6) * tempo / 60.0;
        if (! (note.lengthBeats > 0.001))
            note.lengthBeats = 0.001;
        notes.push_back (std::move (note));
    }

    void trimByLevel (int first, int end, double& start, double& stop, bool startIsFixed, bool endIsFixed, double minLength)
    {
        scratch.clear();
        for (int k = first; k < end; ++k)
            if (voiced (k) && k + centreLag < n)
                scratch.push_back (ev.frames[(size_t) (k + centreLag)].hopLevelDb);
        if (scratch.empty())
            return;
        const double quietBelow = medianOf (scratch) - 12.0;
        const auto quiet = [&] (int f) { return ev.frames[(size_t) f].hopLevelDb < quietBelow; };
        const int i0 = juce::jlimit (0, n, first + centreLag);
        const int i1 = juce::jlimit (0, n, end + centreLag);
        const int reach = std::max (1, (int) std::lround (halfWindowSec / hopSec));
        if (! endIsFixed)
        {
            int w = i0;
            for (int f = std::min (i1 + reach, n) - 1; f >= i0; --f)
                if (! quiet (f))
                {
                    w = f;
                    break;
                }
            const double t = edge (w) + hopSec;
            if (t > start + 0.01)
                stop = std::min (stop, std::max (start + minLength, t));
        }
        if (! startIsFixed)
        {
            int s = i0;
            for (int f = i0 - 1; f >= std::max (0, i0 - reach); --f)
            {
                if (f >= n || quiet (f))
                    break;
                s = f;
            }
            const double t = edge (s);
            if (t < stop - 0.01)
                start = std::max (start, t);
        }
    }

    /** Douglas-Peucker at 4 cents over `points`; false when cancelled. */
    bool simplify (std::vector<ExtractedBend>& out)
    {
        keep.assign (points.size(), false);
        keep.front() = keep.back() = true;
        ranges.clear();
        ranges.emplace_back (0, points.size() - 1);
        int polls = 0;
        while (! ranges.empty())
        {
            if (++polls % 256 == 0 && isCancelled (cancel))
                return false;
            const auto [a, b] = ranges.back();
            ranges.pop_back();
            if (b <= a + 1)
                continue;
            const auto& pa = points[a];
            const auto& pb = points[b];
            const double positionSpan = std::max (pb.position - pa.position, 1.0e-9);
            double farthest = -1.0;
            size_t at = a;
            for (size_t k = a + 1; k < b; ++k)
            {
                const double line = pa.cents + (pb.cents - pa.cents) * (points[k].position - pa.position) / positionSpan;
                const double distance = std::abs (points[k].cents - line);
                if (distance > farthest)
                {
                    farthest = distance;
                    at = k;
                }
            }
            if (farthest > 4.0)
            {
                keep[at] = true;
                ranges.emplace_back (at, b); // examined second
                ranges.emplace_back (a, at); // examined first
            }
        }
        for (size_t k = 0; k < points.size(); ++k)
            if (keep[k])
                out.push_back (points[k]);
        return true;
    }

    const PitchEvidence& ev;
    const NoteOptions& options;
    const double tempo, startBeat;
    const std::atomic<bool>* cancel;
    const int n;
    const double hopSec;
    int gapFrames, stableFrames, jumpFrames, confirmFrames, holdFrames, returnFrames, edgeFrames, smoothFrames, stepFrames, centreLag;
    double onsetThreshold, vibratoLimit, stepScale, halfWindowSec, selectionSec, shortGuard;

    std::vector<double> pitch;
    bool inNote = false, changePending = false, split = false, discarded = false;
    bool pitchSplit = false; ///< the segment began where the pitch stepped, not at an attack
    bool gliding = false; ///< a glide is under way: its later crossings follow it instead of cutting the note
    int segmentStart = 0, lastAttack = 0, changeFrame = 0, gapCount = 0;
    double startTime = 0.0, reference = 0.0;

    std::vector<double> scratch, smoothed;
    std::vector<int> usable;
    std::vector<ExtractedBend> points;
    std::vector<bool> keep;
    std::vector<std::pair<size_t, size_t>> ranges;
    std::vector<ExtractedNote> notes;
};
} // namespace

bool isUsableEvidence (const PitchEvidence& e) noexcept
{
    return ! e.frames.empty() && e.sampleRate > 0.0 && e.hop >= 1 && e.hop / e.sampleRate <= 0.012000001;
}

std::vector<double> trackPitch (const PitchEvidence& evidence, const std::atomic<bool>* cancel)
{
    const auto n = evidence.frames.size();
    std::vector<double> track (n, -1.0);
    if (! isUsableEvidence (evidence))
        return track;
    constexpr int states = 5, unvoiced = 4;
    constexpr double impossible = 1.0e18, dead = 1.0e17;
    const double hopSec = evidence.hop / evidence.sampleRate;
    const double jumpScale = 1.5 / (hopSec / 0.00533);

    const auto stateCost = [] (const EvidenceFrame& f, int s) {
        if (s == unvoiced)
            return -std::log (1.0 - f.confidence + 0.0001);
        if (s >= f.candidateCount)
            return impossible;
        return -std::log ((double) f.candidates[s].weight * f.confidence + 0.0001);
    };

    std::vector<std::array<std::int8_t, states>> from (n);
    std::array<double, states> cost {}, next {};
    for (int s = 0; s < states; ++s)
        cost[(size_t) s] = std::min (impossible, s < unvoiced && s >= evidence.frames[0].candidateCount ? 1.0e9 : stateCost (evidence.frames[0], s));
    for (size_t i = 1; i < n; ++i)
    {
        if (i % 64 == 0 && isCancelled (cancel))
            return std::vector<double> (n, -1.0);
        const auto& prev = evidence.frames[i - 1];
        const auto& frame = evidence.frames[i];
        for (int s = 0; s < states; ++s)
        {
            next[(size_t) s] = impossible;
            from[i][(size_t) s] = (std::int8_t) unvoiced;
            if (s < unvoiced && s >= frame.candidateCount)
                continue; // a missing candidate is never entered
            for (int p = 0; p < states; ++p)
            {
                if (cost[(size_t) p] > dead || (p < unvoiced && p >= prev.candidateCount))
                    continue;
                double move = 0.0;
                if (p == unvoiced && s == unvoiced)
                    move = 0.0;
                else if (p == unvoiced || s == unvoiced)
                    move = 2.5;
                else
                    move = std::min (std::abs (midiOf (frame.candidates[s].frequency) - midiOf (prev.candidates[p].frequency)) * jumpScale, 6.0);
                const double total = cost[(size_t) p] + move;
                if (total < next[(size_t) s])
                {
                    next[(size_t) s] = total;
                    from[i][(size_t) s] = (std::int8_t) p;
                }
            }
            if (next[(size_t) s] < impossible)
                next[(size_t) s] = std::min (impossible, next[(size_t) s] + stateCost (frame, s));
        }
        cost = next;
    }

    int state = 0;
    for (int s = 1; s < unvoiced; ++s)
        if (cost[(size_t) s] < cost[(size_t) state])
            state = s;
    if (cost[(size_t) unvoiced] < cost[(size_t) state])
        state = unvoiced;
    for (size_t i = n; i-- > 0;)
    {
        if (i % 256 == 0 && isCancelled (cancel))
            return std::vector<double> (n, -1.0);
        const auto& frame = evidence.frames[i];
        track[i] = state < frame.candidateCount ? midiOf (frame.candidates[state].frequency) : -1.0;
        if (i > 0)
            state = from[i][(size_t) state];
    }

    int window = std::max (3, (int) std::lround (0.016 / hopSec));
    if (window % 2 == 0)
        ++window;
    const int half = window / 2;
    std::vector<double> smoothed (track), values;
    for (size_t i = (size_t) half; i + (size_t) half < n; ++i)
    {
        if (i % 256 == 0 && isCancelled (cancel))
            return std::vector<double> (n, -1.0);
        values.assign (track.begin() + (std::ptrdiff_t) (i - (size_t) half), track.begin() + (std::ptrdiff_t) (i + (size_t) half + 1));
        if (std::all_of (values.begin(), values.end(), [] (double v) { return v >= 0.0; }))
            smoothed[i] = medianOf (values);
    }
    return smoothed;
}

std::vector<ExtractedNote> buildNotesFromEvidence (const PitchEvidence& evidence, const NoteOptions& options, double tempo,
                                                   double startBeat, const std::atomic<bool>* cancel)
{
    if (! isUsableEvidence (evidence))
        return {};
    return NoteBuilder (evidence, options, tempo, startBeat, cancel).run();
}
} // namespace glimmerkey::extract
