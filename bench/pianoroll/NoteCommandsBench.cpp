// The note commands over many notes: a command of the note menu over 5,000 selected notes (the
// take clean-ups over notes that each carry a sung curve), its undo not timed, and a razor line
// across 2,000 stacked notes.
#include "RollInputBench.h"

#include "model/NoteSequence.h"
#include "model/sequence/LateRelease.h"
#include "pianoroll/commands/Flip.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/commands/RazorCut.h"
#include "pianoroll/commands/RepeatSpanControl.h"
#include "pianoroll/commands/SmartCopies.h"
#include "pianoroll/commands/TimeStretchSelection.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <cmath>
#include <vector>

namespace glimmerkey::benchinput
{
namespace
{
void selectAll (RollInputScene& scene)
{
    auto& selection = scene.context().state.selection.notes;
    for (const auto& note : scene.roll->notes())
        selection.insert (note.id);
}

/** One command of the note menu over every selected note; the undo between runs is not timed.
    With `sung` each note first gets a take's curve: 96 points of vibrato over a slow rise. With
    `settle` each run waits, untimed, for the release thread to free what the last run and its
    undo let go of, so the run does not share its cores with that freeing (a person never lines
    the command up back to back). */
void runMenuCommand (benchmark::State& state, int command, bool sung = false, bool settle = false)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    if (sung)
    {
        std::vector<model::PitchPoint> take;
        for (int i = 0; i <= 96; ++i)
        {
            const double t = i / 96.0;
            take.push_back ({ t, 0.9 * t + 0.4 * std::sin (2.0 * M_PI * 6.0 * t) });
        }
        for (const auto& note : scene.roll->notes())
            scene.sequence.setPitchPoints (note.id, take);
        c.model.syncNotes();
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        selectAll (scene);
        state.ResumeTiming();
        pianoroll::notecommands::run (c, pianoroll::NoteMenuContext { scene.target }, command);
        state.PauseTiming();
        scene.sequence.undo();
        c.model.syncNotes();
        if (settle)
            model::LateRelease::shared().drain();
        state.ResumeTiming();
    }
}

void BM_NoteMenuGhost (benchmark::State& s) { runMenuCommand (s, pianoroll::notemenu::ghost); }
void BM_NoteMenuDuplicate (benchmark::State& s) { runMenuCommand (s, pianoroll::notemenu::duplicate); }
void BM_NoteMenuOpacity (benchmark::State& s) { runMenuCommand (s, pianoroll::notemenu::opacity50); }
BENCHMARK (BM_NoteMenuGhost)->Arg (5000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NoteMenuDuplicate)->Arg (5000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NoteMenuOpacity)->Arg (5000)->Unit (benchmark::kMillisecond);

void BM_NoteMenuVibratoToLfo (benchmark::State& s) { runMenuCommand (s, pianoroll::notemenu::vibratoToLfo, true, true); }
void BM_NoteMenuPolishTake (benchmark::State& s) { runMenuCommand (s, pianoroll::notemenu::polishTake, true); }
BENCHMARK (BM_NoteMenuVibratoToLfo)->Arg (5000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NoteMenuPolishTake)->Arg (5000)->Unit (benchmark::kMillisecond);

void BM_FlipHorizontal (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    selectAll (scene);
    for (auto _ : state)
        pianoroll::flip::horizontal (scene.context());
}
BENCHMARK (BM_FlipHorizontal)->Arg (5000)->Unit (benchmark::kMillisecond);

/** The selection stretched to a new tempo; the undo between runs is not timed. */
void BM_TimeStretchSelection (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    selectAll (scene);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (pianoroll::timestretch::stretchSelectionByFactor (c, 100.0 / 120.0));
        state.PauseTiming();
        scene.sequence.undo();
        c.model.syncNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_TimeStretchSelection)->Arg (5000)->Unit (benchmark::kMillisecond);

/** One repeat-span copy of every selected note after the span; the undo between runs is not timed. */
void BM_RepeatSpanCopy (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    for (auto _ : state)
    {
        state.PauseTiming();
        selectAll (scene);
        auto& span = c.state.repeatSpan;
        span.ids = c.state.selection.notes.toVector();
        span.start = span.selectionStart = 0.0;
        span.end = span.selectionEnd = 1.0e4;
        state.ResumeTiming();
        benchmark::DoNotOptimize (pianoroll::repeatspan::copy (c, 1));
        state.PauseTiming();
        scene.sequence.undo();
        c.model.syncNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_RepeatSpanCopy)->Arg (5000)->Unit (benchmark::kMillisecond);

/** Unlinking every selected note from its group (all in one group); the undo is not timed. */
void BM_UnlinkSmartCopies (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    auto notes = scene.sequence.copyNotes();
    for (auto& n : notes)
        n.groupId = 1;
    scene.sequence.replaceAllNotes (notes);
    c.model.syncNotes();
    std::vector<int> ids;
    for (const auto& n : notes)
        ids.push_back (n.id);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (pianoroll::smartcopies::unlink (c, ids));
        state.PauseTiming();
        scene.sequence.undo();
        c.model.syncNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_UnlinkSmartCopies)->Arg (5000)->Unit (benchmark::kMillisecond);

/** A vertical line through 2,000 notes stacked at one beat; the undo between runs is not timed. */
void BM_RazorAcrossNotes (benchmark::State& state)
{
    model::NoteSequence sequence;
    for (int i = 0; i < (int) state.range (0); ++i)
        sequence.createNote (i % 128, 0.0, 4.0);
    RollInputScene scene (1);
    scene.sequence.replaceAllNotes (sequence.copyNotes());
    const auto& c = scene.context();
    c.model.syncNotes();
    const auto geometry = scene.roll->surface().geometry();
    const float x = geometry.beatToX (2.0);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (pianoroll::razor::cutNotesAlongLine (c, x, 0.0f, x, 10000.0f));
        state.PauseTiming();
        scene.sequence.undo();
        c.model.syncNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_RazorAcrossNotes)->Arg (2000)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey::benchinput
