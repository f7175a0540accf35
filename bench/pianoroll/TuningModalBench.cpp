// The Tuning Snap modal under the pointer: one move over its card while the tunings folder holds
// 40 custom tunings (a move lays the card out again; the folder is the user's, not re-read).
#include "RollInputBench.h"

#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "platform/AppFolders.h"
#include "theory/CustomTunings.h"
#include "theory/TuningDefinition.h"

namespace glimmerkey::benchinput
{
namespace
{
void BM_TuningSnapModalMove (benchmark::State& state)
{
    juce::TemporaryFile root;
    root.getFile().createDirectory();
    platform::AppFolders::overrideRootForTesting (root.getFile());
    for (int i = 0; i < (int) state.range (0); ++i)
    {
        auto tuning = theory::TuningDefinition::edo (13 + i);
        tuning.name = "Bench tuning " + juce::String (i);
        tuning.builtIn = false;
        theory::saveCustomTuning (tuning);
    }
    {
        RollInputScene scene (2000);
        const auto& c = scene.context();
        pianoroll::tuningactions::openModal (c);
        const float x = 960.0f, y = 400.0f;
        float wobble = 0.0f;
        for (auto _ : state)
        {
            wobble = wobble > 0.0f ? 0.0f : 1.0f;
            pianoroll::pointer::moved (c, { x + wobble, y, {}, 0 });
        }
    }
    platform::AppFolders::overrideRootForTesting ({});
    root.getFile().deleteRecursively();
}
BENCHMARK (BM_TuningSnapModalMove)->Arg (40)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace glimmerkey::benchinput
