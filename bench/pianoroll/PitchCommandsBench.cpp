// The note commands that rewrite pitch over many bent notes: Convert to Standard MIDI, Paste Pitch
// and the Set Pitch panel's Apply, each over 1,250, 2,500 and 5,000 selected notes that all carry
// a pitch curve (so a cost that grows faster than the notes shows); the undo between runs is not
// timed.
#include "RollInputBench.h"

#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"

#include <cmath>
#include <set>
#include <vector>

namespace glimmerkey::benchinput
{
namespace
{
/** Every note of the scene gets a bend: 24 points rising two semitones with a wobble. */
void bendEveryNote (RollInputScene& scene)
{
    std::vector<model::PitchPoint> bend;
    for (int i = 0; i < 24; ++i)
    {
        const double t = i / 23.0;
        bend.push_back ({ t, 2.0 * t + 0.3 * std::sin (2.0 * M_PI * 3.0 * t) });
    }
    for (const auto& note : scene.roll->notes())
        scene.sequence.setPitchPoints (note.id, bend);
    scene.context().model.syncNotes();
}

std::set<int> everyNote (RollInputScene& scene)
{
    std::set<int> ids;
    for (const auto& note : scene.roll->notes())
        ids.insert (note.id);
    return ids;
}

/** Runs `command` over every selected note of a bent sketch, undoing it untimed between runs. */
template <typename Command>
void runOverBentNotes (benchmark::State& state, Command&& command)
{
    RollInputScene scene ((int) state.range (0));
    bendEveryNote (scene);
    const auto& c = scene.context();
    const auto ids = everyNote (scene);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto& selection = c.state.selection.notes;
        selection.clear();
        for (const int id : ids)
            selection.insert (id);
        state.ResumeTiming();
        command (scene, ids);
        state.PauseTiming();
        scene.sequence.undo();
        c.model.syncNotes();
        state.ResumeTiming();
    }
    state.SetComplexityN (state.range (0));
}

void BM_ConvertToStandardMidi (benchmark::State& state)
{
    runOverBentNotes (state, [] (RollInputScene& scene, const std::set<int>&) {
        pianoroll::notecommands::run (scene.context(), pianoroll::NoteMenuContext { scene.target },
                                      pianoroll::notemenu::convertToMidi);
    });
}
BENCHMARK (BM_ConvertToStandardMidi)->Arg (1250)->Arg (2500)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();

void BM_PastePitch (benchmark::State& state)
{
    runOverBentNotes (state, [] (RollInputScene& scene, const std::set<int>&) {
        const auto& c = scene.context();
        c.registries.folderStates.get<pianoroll::NoteCommandsState>().copiedPitch = 61.4;
        pianoroll::notecommands::run (c, pianoroll::NoteMenuContext { scene.target }, pianoroll::notemenu::pastePitch);
    });
}
BENCHMARK (BM_PastePitch)->Arg (1250)->Arg (2500)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();

void BM_SetPitchApply (benchmark::State& state)
{
    runOverBentNotes (state, [] (RollInputScene& scene, const std::set<int>& ids) {
        const auto& c = scene.context();
        pianoroll::setPitchPanel::open (c, {}, ids);
        c.registries.folderStates.get<pianoroll::SetPitchState>().texts[pianoroll::SetPitchState::noteField] = "D4 +20";
        pianoroll::setPitchPanel::apply (c);
    });
}
BENCHMARK (BM_SetPitchApply)->Arg (1250)->Arg (2500)->Arg (5000)->Unit (benchmark::kMillisecond)->Complexity();
} // namespace
} // namespace glimmerkey::benchinput
