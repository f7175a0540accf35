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
        settleFrames = framesFor (0.075, hopSec, 4);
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
        changePending = split = pitchSplit = false;
        settledFrame = i;
        struckPitch = median;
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
        // A rise in level only re-attacks a note whose sound had died away before it: the ripple of a
        // held note (tremolo, the beating of a layered or ensemble sound) rises as steeply from its
        // troughs, but they stay within the note's level.
        if (reattack && ! quietBefore (i))
            reattack = false;
        if (changePending)
        {
            const int segmentBefore = segmentStart;
            checkChange (i);
            if (! reattack)
                return;
            // A cut at the pitch step just made is where this attack's note begins; otherwise the
            // attack still starts a note (the change check may have kept the pitch as vibrato or a
            // glide, or not settled it yet), as it would without a pending change.
            if (segmentStart != segmentBefore)
            {
                lastAttack = i;
                return;
            }
        }
        if (! reattack)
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
            changePending = false;
            settledFrame = i;
            reference = pitch[(size_t) i];
            double median = 0.0;
            if (isStableStart (i, median) || allVoiced (i, stableFrames))
                reference = median;
            struckPitch = reference;
        }
    }

    /** Whether the level fell quiet before the onset at frame i: the weakest stretch of four hops
        among the eight positions the onset's rise is measured from lies 12 dB or more below the
        median hop level of the note so far (the level trim's measure of quiet). */
    bool quietBefore (int i)
    {
        scratch.clear();
        for (int k = segmentStart + centreLag; k < i && k < n; ++k)
            scratch.push_back (ev.frames[(size_t) k].hopLevelDb);
        if (scratch.empty())
            return true; // nothing of the note to compare with
        const double noteLevel = medianOf (scratch);
        double weakest = 1.0e300;
        for (int p = std::max (0, i - 8); p < i; ++p)
        {
            double sum = 0.0;
            int count = 0;
            for (int k = p; k < std::min (p + 4, n); ++k, ++count)
            {
                const double level = std::pow (10.0, ev.frames[(size_t) k].hopLevelDb / 20.0);
                sum += level * level;
            }
            if (count > 0)
                weakest = std::min (weakest, std::sqrt (sum / count));
        }
        return weakest <= 1.0e299 && 20.0 * std::log10 (std::max (weakest, 1.0e-6)) <= noteLevel - 12.0;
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

        // The excursion returns when it comes back to the reference, or to where the note's pitch
        // has been held: a reference confirmed over a few frames of a vibrato lies on its crest or
        // trough, and where the note began with an overshoot the later crests never reach it.
        const double held = heldPitch();
        // A vibrato whose note began on a crest swings back to the crest's side of its centre, not
        // always to the crest itself: a return counts from within half the excursion (0.25 to 0.4).
        const double near = juce::jlimit (0.25, 0.4, 0.5 * std::abs (m - reference));
        bool returns = false, ends = false;
        for (int k = i; k < i + returnFrames; ++k)
        {
            if (k >= n || ! voiced (k))
            {
                ends = true;
                break;
            }
            if (std::abs (pitch[(size_t) k] - reference) <= near || std::abs (pitch[(size_t) k] - held) <= near)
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
        const double score = measureVibrato (std::max (settledFrame, i - returnFrames), vibratoEnd, swing);
        changePending = false;
        if ((returns || ends) && swing * 0.5 <= vibratoLimit && score < 0.45)
            return; // vibrato: the note keeps its pitch

        const int elapsed = i - changeFrame;
        // A note's first pitch may be off and settle within a few tens of milliseconds (a sung
        // attack scoops from above; the short window still hears the previous note's release):
        // a move of at most a semitone and a half that begins within settleFrames of the note's
        // start is the note finding its pitch, not a second note.
        if (changeFrame - segmentStart <= settleFrames && std::abs (m - reference) > 0.5 && std::abs (m - reference) <= 1.5)
        {
            reference = struckPitch = m;
            settledFrame = i;
            return;
        }
        if (std::abs (m - reference) <= 0.5)
        {
            if (elapsed > jumpFrames)
                reference = m;
        }
        // A bend that comes back to the pitch the note was struck at is the same note, however
        // quickly it returns.
        else if (elapsed <= jumpFrames && rampFrames (i, m) <= jumpFrames && ! (std::abs (struckPitch - reference) > 0.5 && std::abs (m - struckPitch) <= 0.5))
        {
            const int s = changeFrame + elapsed / 2;
            emitNote (segmentStart, s, startTime, centre (s), startFixed(), true);
            segmentStart = lastAttack = changeFrame = s;
            startTime = centre (s);
            reference = m;
            split = pitchSplit = true;
            // The vibrato measure of this note starts where its pitch was confirmed, after the
            // move into it: that move is no swing of the note's own.
            settledFrame = i;
            struckPitch = m;
        }
        else
            // A slow glide stays inside the note as bends. A ramp passes the settling check above
            // as soon as it crosses half a semitone, so the split also asks that the whole move,
            // from leaving the old pitch to reaching the new one, took at most jumpFrames:
            // without that every slow bend would cut its note. Its later crossings are measured
            // the same way, so a glide keeps following while a step after it still cuts.
            reference = m;
    }

    /** Where the note's own pitch stood before the pending change: the median of its voiced frames
        since it settled, over at most returnFrames (the reference when there are none). */
    double heldPitch()
    {
        scratch.clear();
        for (int k = std::max (settledFrame, changeFrame - returnFrames); k < changeFrame; ++k)
            if (voiced (k))
                scratch.push_back (pitch[(size_t) k]);
        return scratch.empty() ? reference : medianOf (scratch);
    }

    /** Frames a linear move to frame i's pitch would take, from its frames between the last within a
        tenth of the move of where the pitch stood and the first within a tenth of the move of the
        furthest it reaches that way within jumpFrames of i (`confirmed` is the pitch the change
        check found there). Where it stood is the median of the note's own frames before the change
        (the reference may have been taken at a vibrato's crest or trough, or as the pitch was
        still settling).

        Extremes and a tolerance in semitones keep the measure true where a settling test is not:
        a voice that wavers a few tenths around its new pitch never reads as settled, and a slow
        bend that eases in, pauses or eases out would read as having arrived early. A pitch that
        lies within half a semitone of where it stood has made no move at all: the measure is
        then longer than any step. */
    int rampFrames (int i, double confirmed)
    {
        double from = heldPitch();
        const double direction = pitch[(size_t) i] > from ? 1.0 : -1.0;
        double furthest = pitch[(size_t) i];
        for (int k = i; k < std::min (n, i + jumpFrames) && voiced (k); ++k)
            furthest = direction > 0.0 ? std::max (furthest, pitch[(size_t) k]) : std::min (furthest, pitch[(size_t) k]);
        // No further than the confirmed pitch's own tolerance beyond it: past that lies the first
        // swing of a vibrato on the new pitch, not more of the move.
        furthest = direction > 0.0 ? std::min (furthest, confirmed + 0.5) : std::max (furthest, confirmed - 0.5);
        if (std::abs (furthest - from) <= 0.5)
            return n + jumpFrames;
        // A tenth of the move, and no less than a tenth of a semitone: a large step into a vibrato
        // arrives before its first trough.
        const double near = 0.1 * std::max (1.0, std::abs (furthest - from));
        int leave = changeFrame;
        // A frame beyond where the pitch stood, away from the move (the old note's release or
        // vibrato swinging the other way first), is where the move began, not part of it.
        while (leave > segmentStart && voiced (leave - 1) && (pitch[(size_t) leave - 1] - from) * direction > near)
            --leave;
        // The note's median may lie a little way into a slow move: once more from the median of
        // the frames just before that first estimate of where it began.
        scratch.clear();
        for (int k = std::max (segmentStart, leave - 2 * confirmFrames); k < leave; ++k)
            if (voiced (k))
                scratch.push_back (pitch[(size_t) k]);
        if (! scratch.empty())
        {
            from = medianOf (scratch);
            while (leave > segmentStart && voiced (leave - 1) && (pitch[(size_t) leave - 1] - from) * direction > near)
                --leave;
        }
        // Where the pitch left the reference, when that is later and the reference is still the
        // pitch the note was struck at: between the note's held pitch and the change there may be
        // more than the move (a bend and its return, say). A reference a glide has moved lies
        // partway along that glide, and says nothing of where the move began.
        int leaveReference = std::abs (reference - struckPitch) <= 0.5 ? changeFrame : segmentStart;
        while (leaveReference > segmentStart && voiced (leaveReference - 1) && std::abs (pitch[(size_t) leaveReference - 1] - reference) > near)
            --leaveReference;
        leave = std::max (leave, leaveReference);
        int arrive = leave;
        while (arrive < n && voiced (arrive) && std::abs (pitch[(size_t) arrive] - furthest) > near)
            ++arrive;
        // Within a tenth of either end a linear move spans four fifths of its frames.
        return (int) std::lround (1.25 * (arrive - leave));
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
    int gapFrames, stableFrames, settleFrames, jumpFrames, confirmFrames, holdFrames, returnFrames, edgeFrames, smoothFrames, stepFrames, centreLag;
    double onsetThreshold, vibratoLimit, stepScale, halfWindowSec, selectionSec, shortGuard;

    std::vector<double> pitch;
    bool inNote = false, changePending = false, split = false, discarded = false;
    bool pitchSplit = false; ///< the segment began where the pitch stepped, not at an attack
    int segmentStart = 0, lastAttack = 0, changeFrame = 0, gapCount = 0;
    double struckPitch = 0.0; ///< the segment's pitch where it began, before any glide moved the reference
    int settledFrame = 0; ///< where the segment's own pitch begins: its start, or where a pitch step into it was confirmed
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
