#include "platform/Clock.h"

#include <benchmark/benchmark.h>

// The audio thread stamps events with the high-resolution clock; it must stay cheap.
static void BM_HighResolutionTicks (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (glimmerkey::platform::Clock::ticks());
}
BENCHMARK (BM_HighResolutionTicks);
