// The synth strip's macro list brought up to date, as every window opening and every bind or
// clear does: the 128 items renamed, a few of them after bound parameters.
#include "views/strip/ParamMappingStrip.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
void MacroListRefresh (benchmark::State& state)
{
    ParamMappingStrip strip (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance());
    ParamMappingStrip::Mappings mappings;
    mappings.assign = [] (int, int, const juce::String&, int) {};
    mappings.isBound = [] (int slot) { return slot % 16 == 0; };
    mappings.boundName = [] (int slot) { return "Cutoff " + juce::String (slot); };
    for (auto _ : state)
    {
        strip.setMappings (mappings);
        benchmark::DoNotOptimize (strip.getParamSelector().getItemText (127));
    }
}
BENCHMARK (MacroListRefresh)->Unit (benchmark::kMicrosecond);
} // namespace
