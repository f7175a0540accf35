// Tune... (Ctrl+T) over every note of a 20,000-note sketch, as the roll runs it: the selection's
// notes found and copied, the dialog made, given them and placed, and its first picture drawn.
// Goal: under 50 ms before it shows.
#include "RollInputBench.h"

#include "dialogs/tidy/TuneDialogFace.h"
#include "pianoroll/tidy/TuneSession.h"
#include "support/MessagePump.h"

#include <benchmark/benchmark.h>

namespace glimmerkey::benchinput
{
namespace
{
void BM_TuneOpensInTheRollOnEveryNote (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    for (const auto& note : scene.roll->notes())
        scene.roll->state.selection.notes.insert (note.id);
    auto& sessions = scene.roll->editSessions();
    for (auto _ : state)
    {
        auto* dialog = pianoroll::tuneSession::openOnSelection (sessions, scene.context());
        if (dialog == nullptr)
        {
            state.SkipWithError ("the dialog did not open");
            break;
        }
        juce::Image picture (juce::Image::ARGB, dialog->getWidth(), dialog->getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (picture);
        dialog->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (picture.getPixelAt (10, 10));
        state.PauseTiming();
        dialog->onCancel();
        test::runPostedMessages();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_TuneOpensInTheRollOnEveryNote)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey::benchinput
