/*
 * Chooses which stretch of the scope's ring buffer is shown and when a repaint is worth it. Each
 * tick advances a running sample position, settles the frequency to lock to, and then takes the
 * locked, the beat or the scrolling view, in that order of preference. The views copy the newest
 * samples out of the ring, set the window's start and length, and update the peak and the
 * automatic gain. Positions are absolute sample counts, turned into buffer indexes by subtracting
 * samplesBasePosition, so that base must be renewed with each copy.
 */
#include "editor/header/HeaderScopeTracker.h"

#include "theory/JustRatio.h"

#include <cmath>
#include <numeric>

namespace glimmerkey::editor
{
namespace
{
constexpr int ringSize = processor::OscilloscopeReader::ringSize;
// The lock outlives its note by this time, so short gaps between notes do not throw the trace into
// another view.
constexpr double holdMs = 600.0;
constexpr double maxLockedSpan = 7372.8; // samples: 45 % of the ring, leaving room for the search

int wrap (std::int64_t v) noexcept
{
    // The % operator keeps the sign in C++, so the ring size is added once more: -5 ends up 5
    // slots before the end.
    return (int) (((v % ringSize) + ringSize) % ringSize);
}
} // namespace

int readNewestLeft (const processor::OscilloscopeReader& feed, int writeIndex, float* destination, int count) noexcept
{
    if (count <= 0)
        return 0;
    count = std::min (count, ringSize);
    // The write index is the slot to be filled next, so the copy ends just before it, oldest
    // sample first. Index 3 and count 5 read the ring's last two slots, then 0, 1 and 2.
    const int first = wrap ((std::int64_t) writeIndex - count);
    for (int i = 0; i < count; ++i)
        destination[i] = feed.sampleA ((first + i) % ringSize);
    return count;
}

int HeaderScopeTracker::readNewest (const processor::OscilloscopeReader& feed, int n) noexcept
{
    count = readNewestLeft (feed, writeIndex, samples.data(), n);
    samplesBasePosition = (double) (totalSamples - count);
    return count;
}

// Finds after how many periods of the locked note the whole chord repeats: the least common
// multiple of the ratios' denominators. Notes at 3/2 and 5/4 give lcm(2, 4) = 4. A pitch more than
// 16 cents from its ratio, or a result above 16, gives 1, and the lock follows the single note.
int HeaderScopeTracker::repeatPeriodsFor (const std::vector<double>& pitches, double lockHz)
{
    if (pitches.size() < 2 || ! (lockHz > 0.0))
        return 1;
    const double lockPitch = 12.0 * std::log2 (lockHz / 440.0) + 69.0;
    int r = 1;
    for (double q : pitches)
    {
        const auto ratio = theory::nearestJustRatio (q - lockPitch);
        if (! ratio.found || std::abs (ratio.cents) > 16.0)
            return 1;
        r = std::lcm (r, ratio.denominator);
        if (r > 16)
            return 1;
    }
    return r;
}

int HeaderScopeTracker::cyclesFor (double frequency, double period, int cycles) noexcept
{
    // Automatic counts grow with the frequency, so high notes do not shrink to a few samples.
    // Halving stops at one cycle, even if that alone exceeds the limit: 8 cycles of 6400 samples
    // come down to 1.
    int m = cycles > 0 ? cycles : frequency < 55.0 ? 1 : frequency < 200.0 ? 2 : frequency < 500.0 ? 4 : 8;
    while (m > 1 && m * period > maxLockedSpan)
        m /= 2;
    return m;
}

HeaderScopeTracker::Repaint HeaderScopeTracker::tick (const HeaderScopeInputs& in, const HeaderScopeSettings& settings)
{
    if (in.feed == nullptr)
        return Repaint::none;
    const auto& feed = *in.feed;
    if (in.feed != currentFeed)
        silentWindow = false;
    currentFeed = in.feed;
    const double rate = in.sampleRate > 0.0 ? in.sampleRate : 44100.0;

    const auto written = feed.writtenCount();
    writeIndex = wrap ((std::int64_t) written);
    const bool moved = writeIndex != lastWriteIndex;
    if (lastWriteIndex < 0)
    {
        // The first tick has no earlier index to measure from, so the count starts at the write
        // index, and -1 marks the number of new samples as unknown.
        totalSamples = writeIndex;
        addedSamples = -1;
    }
    else
    {
        // Adding the wrapped distance keeps totalSamples equal to the write index modulo the ring
        // size. The exact count of new samples comes from the feed's counter; a full lap or a
        // counter that went back gives -1.
        totalSamples += wrap (writeIndex - lastWriteIndex);
        addedSamples = written - lastWritten < (std::uint64_t) ringSize ? (int) (written - lastWritten) : -1;
    }
    lastWriteIndex = writeIndex;
    lastWritten = written;

    const auto& f = in.frequencies;
    double g = 0.0;
    if (settings.lock && f.lowestHz > 0.0f)
    {
        g = settings.lockNote == 1 ? f.highestHz : settings.lockNote == 2 ? f.lastNoteHz : f.lowestHz;
        // A chosen note without a usable frequency falls back to the lowest one.
        if (g <= 20.0)
            g = f.lowestHz;
    }
    if (g > 20.0)
    {
        heldFrequency = (float) g;
        heldSinceMs = in.nowMs;
    }
    else if (settings.lock && heldFrequency > 20.0f && in.nowMs - heldSinceMs < holdMs)
        g = heldFrequency;
    else
        heldFrequency = 0.0f;
    locked = g > 20.0;

    const auto beatCounter = feed.beatMarkerCount();
    if (beatCounter != lastBeatCounter)
    {
        lastBeatCounter = beatCounter;
        const auto beatIndex = (int) feed.lastBeatMarkerIndex();
        // Counts back from the write index across the ring's end: with write index 100 and marker
        // 16000 in a ring of 16384, the beat was 484 samples ago.
        beatOnsetPosition = (double) (totalSamples - wrap (writeIndex - beatIndex));
        beatOnsetPending = true;
    }

    if (locked)
    {
        view = View::locked;
        // Leaving the beat view drops its snapshot, so a later return waits for a new beat instead
        // of showing the old one.
        snapshotFrozen = false;
        silentWindow = false;
        return lockedView (g, rate, in, settings);
    }
    if (lastBeatCounter >= 1 && feed.transportPlaying())
    {
        view = View::beat;
        silentWindow = false;
        return beatView (rate, settings);
    }
    view = View::scrolling;
    snapshotFrozen = false;
    return scrollingView (rate, settings, moved);
}

// Predicts the next window start by stepping whole repeats from the last one, then corrects it
// towards a nearby rising zero crossing. The prediction keeps the trace still; the correction
// keeps it from drifting away.
HeaderScopeTracker::Repaint HeaderScopeTracker::lockedView (double g, double rate, const HeaderScopeInputs& in,
                                                            const HeaderScopeSettings& settings)
{
    int r = 1;
    const auto& pitches = in.soundingPitches;
    if (pitches.size() >= 2)
    {
        // The chord's repeat is worked out again only when the pitches change or the locked
        // frequency moves by 0.01 percent or more.
        if (pitches == lastPitches && std::abs (g - lastPitchesFrequency) < g * 0.0001)
            r = cachedRepeatPeriods;
        else
        {
            lastPitches = pitches;
            lastPitchesFrequency = g;
            r = cachedRepeatPeriods = repeatPeriodsFor (pitches, g);
        }
    }

    const double c = rate / g;
    const int m = cyclesFor (g, c, settings.cycles);
    // At 440 Hz and 44100 Hz a period is 100.23 samples, so 4 cycles need a window of 401.
    const int L = std::max (8, (int) std::ceil (m * c));
    // A chord repeat that does not fit the ring together with the window is given up for the
    // single note's period.
    if (r > 1 && (r + 1) * c + L + 16 > ringSize)
        r = 1;

    const double s = r * c;
    // A period jump above 6 percent starts the lock over. A semitone step changes it by slightly
    // less, so it counts as fine drift, which lets the trigger jump to a near crossing without a
    // restart.
    const bool reset = trigger < 0.0 || std::abs (c - previousPeriod) > 0.06 * previousPeriod || r != repeatPeriods;
    const bool fineDrift = previousPeriodFine > 0.0 && std::abs (c - previousPeriodFine) > 0.002 * previousPeriodFine;
    repeatPeriods = r;
    previousPeriod = previousPeriodFine = c;

    // The latest start whose whole window has already been written.
    const double J = (double) (totalSamples - L);
    if (reset)
        trigger = J;
    else
    {
        // With a repeat of 100.23 and J 735 samples ahead, 7 steps are taken and the trigger ends
        // 33.4 behind J.
        const double steps = std::floor ((J - trigger) / s);
        if (steps > 0.0)
            trigger += steps * s;
    }
    if (J < trigger)
        trigger -= s;

    // a is the run-in for the filter, b the reach of the search on either side. The read below
    // covers both, plus one repeat and the window.
    const int a = std::max (2, (int) (c / 4.0)), b = std::max (2, (int) (c / 2.0));
    readNewest (*currentFeed, std::min (ringSize, a + (int) s + b + L + 8));
    const double base = samplesBasePosition;
    if (base > trigger - b - a)
        trigger = J;

    // Nearest rising zero crossing of a low-passed copy around the prediction.
    const double P = trigger;
    const int limit = std::min (count - 1, count == ringSize ? ringSize - 1 : L + a + (int) s + b + 7);
    const int from = std::max (0, (int) std::floor (P - b - base) - a);
    const int to = std::min ((int) std::ceil (P + b - base), limit);
    double winner = -1.0;
    bool found = false;
    if (from <= to && from < count)
    {
        const double dt = 1.0 / rate;
        // One-pole low-pass with its corner at 1.5 times the locked frequency, so overtones cause
        // fewer extra crossings. At 440 Hz and 44100 Hz k is about 0.086.
        const double k = dt / (1.0 / (juce::MathConstants<double>::twoPi * 1.5 * g) + dt);
        double y = samples[(size_t) from];
        double peak = std::abs (y), previous = y;
        bool armed = false;
        for (int i = from + 1; i <= to; ++i)
        {
            y += (samples[(size_t) i] - y) * k;
            peak = std::max (peak, std::abs (y));
            // A crossing counts only after the signal has dipped below 5 percent of the peak so
            // far, which keeps ripple around zero from triggering.
            if (previous < -std::max (0.05 * peak, 0.0001))
                armed = true;
            if (armed && previous <= 0.0 && y > 0.0)
            {
                armed = false;
                // Interpolates between the two samples: from -0.1 to 0.3 the crossing lies a
                // quarter of the way.
                const double candidate = (i - 1) + (-previous / (y - previous)) + base;
                if (candidate >= P - b && (! found || std::abs (candidate - P) < std::abs (winner - P)))
                {
                    winner = candidate;
                    found = true;
                }
            }
            previous = y;
        }
    }

    if (found)
    {
        const double d = std::abs (winner - P);
        // A fresh or drifting lock jumps to the crossing. Otherwise a crossing within a quarter
        // period pulls the trigger a quarter of the way, 12 samples off moving it by 3, and a
        // farther one is ignored in favour of the prediction.
        if (reset || (fineDrift && d < c / 2.0))
            trigger = winner;
        else if (d < c / 4.0)
            trigger = P + (winner - P) * 0.25;
        else
            trigger = P;
    }
    if (trigger > J)
        trigger -= s;
    trigger = std::max (trigger, base);

    displayStart = trigger;
    windowLength = L;
    displayedPeriod = c;
    measurePeakAndGain();
    return repaintRule (true);
}

HeaderScopeTracker::Repaint HeaderScopeTracker::beatView (double rate, const HeaderScopeSettings& settings)
{
    // A negative trigger makes the next locked tick start over.
    trigger = -1.0;
    displayedPeriod = 0.0;
    const int n = juce::jlimit (64, 8192, (int) (settings.rangeMs * rate / 1000.0));
    if (! snapshotFrozen)
    {
        count = 0;
        windowLength = 0;
    }
    if (beatOnsetPending)
    {
        // Starts an eighth of the window before the beat, so the attack itself is visible: 330 of
        // 2646 samples for 60 ms at 44100 Hz.
        const std::int64_t t = (std::int64_t) beatOnsetPosition - n / 8;
        if (totalSamples >= t + n)
        {
            // Done with this beat either way: if its start has already left the ring, the former
            // snapshot stays.
            beatOnsetPending = false;
            if (totalSamples - t <= ringSize)
            {
                readNewest (*currentFeed, (int) (totalSamples - t));
                displayStart = (double) t;
                windowLength = n;
                snapshotFrozen = true;
                measurePeakAndGain();
                return Repaint::now;
            }
        }
    }
    if (snapshotFrozen)
    {
        const float before = autoGain;
        // The samples stand still, but the gain still eases towards its target; only a change
        // above 1 percent is worth a repaint.
        measurePeakAndGain();
        return std::abs (autoGain - before) > 0.01f * before ? Repaint::now : Repaint::none;
    }
    return repaintRule (false);
}

HeaderScopeTracker::Repaint HeaderScopeTracker::scrollingView (double rate, const HeaderScopeSettings& settings, bool newData)
{
    trigger = -1.0;
    displayedPeriod = 0.0;
    // The ring is the upper limit: 1000 ms at 44100 Hz shows its 16384 samples, about 372 ms.
    const int n = juce::jlimit (64, ringSize, (int) (settings.rangeMs * rate / 1000.0));
    if (stillSilent (n))
    {
        // The window held nothing but zeros and so do the samples written since: the newest n
        // are zeros too, which `samples` already holds. An idle output costs a look at the few
        // new samples instead of a copy and a scan of the whole window, 60 times a second.
        samplesBasePosition = (double) (totalSamples - count);
        displayStart = samplesBasePosition;
        followPeak (0.0f);
        return repaintRule (newData);
    }
    readNewest (*currentFeed, n);
    displayStart = samplesBasePosition;
    windowLength = count;
    measurePeakAndGain();
    // Only a full window of exact zeros permits the shortcut on the next tick.
    silentWindow = windowPeak == 0.0f && count == n && view == View::scrolling;
    return repaintRule (newData);
}

bool HeaderScopeTracker::stillSilent (int n) noexcept
{
    // An unknown number of new samples, a changed window length, or as many new samples as the
    // window holds calls for a full read.
    if (! silentWindow || count != n || windowLength != n || addedSamples < 0 || addedSamples >= n)
    {
        silentWindow = false;
        return false;
    }
    for (int i = 1; i <= addedSamples; ++i)
        if (currentFeed->sampleA (wrap ((std::int64_t) writeIndex - i)) != 0.0f)
        {
            silentWindow = false;
            return false;
        }
    return true;
}

void HeaderScopeTracker::measurePeakAndGain() noexcept
{
    // Measures only the part on display, not the run-in or the newer samples around it.
    const int from = std::max (0, (int) std::floor (displayStart - samplesBasePosition));
    const int to = std::min (count, from + windowLength);
    float peak = 0.0f;
    for (int i = from; i < to; ++i)
        peak = std::max (peak, std::abs (samples[(size_t) i]));
    followPeak (peak);
}

void HeaderScopeTracker::followPeak (float peak) noexcept
{
    windowPeak = peak;
    // The gain stops at 12, reached for peaks of 1/12 and below. It drops at once so a loud sound
    // fits, but rises by 4 percent of the remaining way per tick: from 2 towards 4 the first step
    // gives 2.08.
    const float target = 1.0f / std::max (1.0f / 12.0f, peak);
    if (autoGain > target)
        autoGain = target;
    else
        autoGain += (target - autoGain) * 0.04f;
}

HeaderScopeTracker::Repaint HeaderScopeTracker::repaintRule (bool newData) noexcept
{
    if (windowPeak >= 0.00001f && newData)
    {
        silentFrameDrawn = false;
        return Repaint::now;
    }
    // One last frame is drawn when the sound stops or no data comes, so the trace does not freeze
    // on an old picture; after that only hovering causes repaints.
    if (! silentFrameDrawn)
    {
        silentFrameDrawn = true;
        return Repaint::now;
    }
    return Repaint::ifHovered;
}
} // namespace glimmerkey::editor
