// Opening the Tune dialog on a large selection: the notes given to it and its preview of what each
// will become, and then its first picture at the size the roll gives it. Goal: 20,000 notes in
// under 50 ms (they took 22 s at 16,000).
#include "dialogs/tune/TuneDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ChordNotes.h"

#include <benchmark/benchmark.h>

using namespace glimmerkey;

namespace
{
void BM_TuneDialogOpensOnTheSelection (benchmark::State& st)
{
    const auto notes = test::chordNotes ((int) st.range (0));
    for (auto _ : st)
    {
        dialogs::TuneDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
        dialog.setNotes (notes);
        benchmark::DoNotOptimize (&dialog);
    }
}
BENCHMARK (BM_TuneDialogOpensOnTheSelection)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);

void BM_TuneDialogShowsOnTheSelection (benchmark::State& st)
{
    const auto notes = test::chordNotes ((int) st.range (0));
    juce::Image picture (juce::Image::ARGB, 460, 480, true, juce::SoftwareImageType());
    for (auto _ : st)
    {
        dialogs::TuneDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
        dialog.setBounds (0, 0, 460, 480);
        dialog.setNotes (notes);
        juce::Graphics g (picture);
        dialog.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (picture.getPixelAt (200, 400));
    }
}
BENCHMARK (BM_TuneDialogShowsOnTheSelection)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace
