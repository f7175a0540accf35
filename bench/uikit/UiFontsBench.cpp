#include "uikit/UiFonts.h"

#include <benchmark/benchmark.h>

// Views build fonts while painting.
static void BM_UiFontGetter (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (glimmerkey::uikit::uiFont (12.0f).getHeight());
}
BENCHMARK (BM_UiFontGetter);
