/*
 * Measures audio blocks while enabled: how long each took against the time it had, how loud it was
 * and whether it holds clicks. For each block the order is beginBlock, then monitorMidi for its
 * messages, then endBlock, which does the analysis and updates the atomic figures. Other calls
 * take or reset those figures through the same atomics.
 */
#include "processor/engine/BlockProbe.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
namespace
{
double highResolutionMs()
{
    return platform::Clock::ticksToSeconds (platform::Clock::ticks()) * 1000.0;
}
} // namespace

// A null clock selects the platform's tick counter in milliseconds; passing another clock makes
// the timings controllable.
BlockProbe::BlockProbe (MillisecondClock clockToUse) : clock (clockToUse != nullptr ? clockToUse : &highResolutionMs) {}

template <typename Value>
void BlockProbe::raise (std::atomic<Value>& maximum, Value value) noexcept
{
    auto held = maximum.load (std::memory_order_relaxed);
    // A failed exchange reloads held, so the loop ends once the value is stored or a larger one is
    // already there. A plain store could overwrite a larger value that came in between.
    while (value > held && ! maximum.compare_exchange_weak (held, value, std::memory_order_relaxed))
    {
    }
}

BlockProbe::Second BlockProbe::takeSecond() noexcept
{
    // Each figure is read and reset in one step, so no value is lost between the two, though the
    // three are not one snapshot. A smallest size of 0 means no block was timed.
    return { secondLargestValue.exchange (0.0), secondSmallestValue.exchange (0), secondPeakValue.exchange (0.0f) };
}

void BlockProbe::clearClickRecords() noexcept
{
    recordCount.store (0, std::memory_order_release);
}

void BlockProbe::resetPeaks() noexcept
{
    overTime.store (0);
    fallingMs.store (0.0);
    stress.store (0.0);
    // endBlock reads, decays and rewrites these figures, so it could put an old value back over
    // the zeros above. The flag has it clear them again itself.
    peakResetRequested.store (true, std::memory_order_release);
}

void BlockProbe::beginBlock() noexcept
{
    if (! isEnabled())
        return;
    blockStartMs = clock();
    monitoredCount = 0;
}

void BlockProbe::monitorMidi (const std::uint8_t* data, int size) noexcept
{
    if (! isEnabled() || monitoredCount >= maxMonitoredEvents || data == nullptr)
        return;
    // Only the first maxMonitoredEvents messages of a block are kept, each cut or zero-padded to
    // three bytes.
    auto& slot = monitored[(std::size_t) monitoredCount++];
    for (int i = 0; i < 3; ++i)
        slot[(std::size_t) i] = i < size ? data[i] : 0;
}

void BlockProbe::endBlock (const float* x, int n, double sampleRate, bool playing) noexcept
{
    if (! isEnabled())
        return;

    if (x != nullptr && n > 0)
    {
        float peak = 0.0f;
        for (int i = 0; i < n; ++i)
            peak = std::max (peak, std::fabs (x[i]));
        // The limit follows the block's level: a peak of 0.8 gives 0.22. The fixed 0.02 keeps
        // faint noise in a near-silent block from counting.
        const float threshold = 0.25f * peak + 0.02f;

        // A click is a run of samples whose second difference jumps past the threshold: one
        // stray sample disturbs three second differences in a row and still counts once.
        const auto at = [&] (int i) { return i >= 0 ? x[i] : (i == -1 ? previous1 : previous2); };
        int firstClick = -1, clickRuns = 0;
        bool inRun = false;
        for (int i = 0; i < n; ++i)
        {
            const bool over = std::fabs (at (i) - 2.0f * at (i - 1) + at (i - 2)) > threshold;
            if (over && ! inRun)
            {
                ++clickRuns;
                if (firstClick < 0)
                    firstClick = i;
            }
            inRun = over;
        }
        clicks.fetch_add (clickRuns);

        const int count = recordCount.load (std::memory_order_relaxed);
        if (firstClick >= 0 && count < maxClickRecords)
        {
            auto& record = records[(std::size_t) count];
            record.blockSize = n;
            record.clickIndex = firstClick;
            record.midiCount = monitoredCount;
            record.midi = monitored;
            record.playing = playing;
            // The eight samples start four before the click, so it sits at position 4. This must
            // run before previous1 and previous2 move on; anything outside the known samples is 0.
            for (int k = 0; k < 8; ++k)
            {
                const int i = firstClick - 4 + k;
                record.samples[(std::size_t) k] = i >= n ? 0.0f : (i >= -2 ? at (i) : 0.0f);
            }
            // The count is raised last, with release order, so a reader that acquires it finds the
            // record complete.
            recordCount.store (count + 1, std::memory_order_release);
        }

        // previous2 is set first because a one-sample block still needs the old previous1.
        previous2 = n >= 2 ? x[n - 2] : previous1;
        previous1 = x[n - 1];
        if (peak > peakMax.load (std::memory_order_relaxed))
            peakMax.store (peak);
        raise (secondPeakValue, peak);
    }

    if (sampleRate > 0.0 && n >= 16)
    {
        const double elapsed = clock() - blockStartMs;
        if (peakResetRequested.load (std::memory_order_relaxed) && peakResetRequested.exchange (false, std::memory_order_acquire))
        {
            fallingMs.store (0.0);
            stress.store (0.0);
        }
        timed.fetch_add (1);
        lastBlock.store (n, std::memory_order_relaxed);
        if (elapsed > largestMs.load())
            largestMs.store (elapsed);
        const int smallest = smallestBlock.load();
        if (smallest == 0 || n < smallest)
            smallestBlock.store (n);
        // The held peak falls by 0.5 percent per block: after 10 ms, a quick block leaves 9.95.
        fallingMs.store (std::max (fallingMs.load() * 0.995, elapsed));
        raise (secondLargestValue, elapsed);
        int secondSmallest = secondSmallestValue.load();
        while ((secondSmallest == 0 || n < secondSmallest) && ! secondSmallestValue.compare_exchange_weak (secondSmallest, n))
        {
        }
        // The time available is the block's own length: 512 samples at 48000 Hz allow about 10.67
        // ms. Each overrun adds 1 to the stress, up to 60, and about 693 blocks in time halve it.
        if (elapsed > n / sampleRate * 1000.0)
        {
            overTime.fetch_add (1);
            stress.store (std::min (stress.load() + 1.0, 60.0));
        }
        else
            stress.store (stress.load() * 0.999);
    }
}
} // namespace glimmerkey::processor
