/*
 * Collects timing figures from the audio and message threads in atomics and hands them out a
 * second at a time. The record methods feed two kinds of figure: peaks that fade through decay,
 * and per-second maxima and counts that takeSecond reads and clears. Relaxed order is enough when
 * recording, as each figure stands alone and guards no other data.
 */
#include "hosting/trace/PerfFigures.h"

#include <algorithm>

namespace glimmerkey::hosting
{
void PerfFigures::decay (std::atomic<float>& peak, float value) noexcept
{
    // A 10 ms peak followed by a 2 ms value becomes 9.95.
    peak.store (std::max (peak.load (std::memory_order_relaxed) * 0.995f, value), std::memory_order_relaxed);
}

void PerfFigures::raise (std::atomic<float>& maximum, float value) noexcept
{
    auto held = maximum.load (std::memory_order_relaxed);
    // A failed exchange reloads held, so the loop ends once another thread's maximum is at least
    // value.
    while (value > held && ! maximum.compare_exchange_weak (held, value, std::memory_order_relaxed))
    {
    }
}

void PerfFigures::recordBlock (int numSamples, double sampleRate, float elapsedMs) noexcept
{
    if (numSamples < 16)
        return;
    decay (audioBlock, elapsedMs);
    lastBlockSize.store (numSamples, std::memory_order_relaxed);
    raise (worstBlockMs, elapsedMs);
    blocks.fetch_add (1, std::memory_order_relaxed);
    auto smallest = smallestBlock.load (std::memory_order_relaxed);
    while (numSamples < smallest && ! smallestBlock.compare_exchange_weak (smallest, numSamples, std::memory_order_relaxed))
    {
    }
    // 512 samples at 48000 Hz allow 10.67 ms; without a valid rate the budget is 0 and no overrun
    // is counted.
    const double budgetMs = sampleRate > 0.0 ? numSamples / sampleRate * 1000.0 : 0.0;
    if (budgetMs > 0.0 && elapsedMs > budgetMs)
    {
        overruns.fetch_add (1, std::memory_order_relaxed);
        blocksOverBudget.fetch_add (1, std::memory_order_relaxed);
        overrunMeter.store (std::min (60.0f, overrunMeter.load (std::memory_order_relaxed) + 1.0f), std::memory_order_relaxed);
    }
    else
    {
        overrunMeter.store (overrunMeter.load (std::memory_order_relaxed) * 0.999f, std::memory_order_relaxed);
    }
}

void PerfFigures::recordRebuild (float elapsedMs) noexcept
{
    rebuilds.fetch_add (1, std::memory_order_relaxed);
    raise (longestRebuildMs, elapsedMs);
}

void PerfFigures::recordPaint (float elapsedMs) noexcept
{
    decay (paintTotal, elapsedMs);
    raise (longestPaintMs, elapsedMs);
}

void PerfFigures::recordTimerCallback (float elapsedMs) noexcept
{
    decay (uiTick, elapsedMs);
    raise (longestTimerMs, elapsedMs);
}

PerfSecond PerfFigures::takeSecond() noexcept
{
    PerfSecond s;
    // Each swap is atomic by itself, so no count is lost, though a block recorded meanwhile may
    // fall partly into the next second.
    s.worstBlockMs = worstBlockMs.exchange (0);
    s.longestRebuildMs = longestRebuildMs.exchange (0);
    s.outputPeak = outputPeak.exchange (0);
    s.longestPaintMs = longestPaintMs.exchange (0);
    s.longestTimerMs = longestTimerMs.exchange (0);
    s.blocks = blocks.exchange (0);
    s.blocksOverBudget = blocksOverBudget.exchange (0);
    s.rebuilds = rebuilds.exchange (0);
    s.outputSteps = outputSteps.exchange (0);
    s.smallestBlock = smallestBlock.exchange (INT_MAX);
    return s;
}

void PerfFigures::resetForTrace() noexcept
{
    for (auto* peak : { &audioBlock, &audioSynth, &audioFx, &audioEngine, &audioExpand, &paintTotal })
        peak->store (0);
    overruns = 0;
    overrunMeter = 0;
    // Called only to clear the second; the result is dropped.
    takeSecond();
    stepCount = 0;
}
} // namespace glimmerkey::hosting
