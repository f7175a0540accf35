#include "uikit/UiFonts.h"

#include <benchmark/benchmark.h>

// Views build fonts while painting.
static void BM_UiFontGetter (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (glimmerkey::uikit::uiFont (12.0f).getHeight());
}
BENCHMARK (BM_UiFontGetter);

// The first paint opens each UI face: its file is read and the signs it lacks are lent to it.
static void BM_UiFaceFirstLoad (benchmark::State& state)
{
    const char* stems[] = { "JuraMedium", "JuraSemiBold", "JuraBold", "SairaSemiCondensedRegular",
                            "SairaSemiCondensedSemiBold", "SairaSemiCondensedBold" };
    glimmerkey::uikit::loadEmbeddedTypeface ("JuraMedium"); // the symbol face, opened once per run
    for (auto _ : state)
        for (const auto* stem : stems)
            benchmark::DoNotOptimize (glimmerkey::uikit::loadEmbeddedTypeface (stem).get());
}
BENCHMARK (BM_UiFaceFirstLoad)->Unit (benchmark::kMillisecond);
