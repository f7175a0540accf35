#include "dialogs/arp/ArpDialog.h"
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/ramp/RampDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/strumgen/StrumSession.h"

#include "CurvedSketch.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

using namespace glimmerkey;

namespace
{
/** A roll over 2,000 curved notes two beats long, all selected; with `chords`, four at a time
    start together. */
struct GeneratorRoll
{
    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll;

    explicit GeneratorRoll (bool chords = false)
    {
        auto notes = bench::curvedNotes (2000, 2.0);
        if (chords)
            for (size_t i = 0; i < notes.size(); ++i)
                notes[i].startBeat = (double) (i / 4) * 1.0;
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        roll = std::make_unique<PianoRollEditor> (&sequence);
        roll->setBounds (0, 0, 1920, 1080);
        auto& selection = roll->state.selection;
        for (const auto& n : sequence.copyNotes())
            selection.notes.insert (n.id);
        selection.primaryId = sequence.copyNotes().front().id;
    }
};

/** A preview run steps through a fixed cycle of settings, over and over: step k takes setting
    (k + 1) mod `cycle`, so each step changes the last one's (and the first starts past setting 0,
    which the chop dialog opens on). */
int settingAt (int step, int cycle)
{
    return (step + 1) % cycle;
}

/** A preview run times whole cycles of settings, at least 60 steps: the steps it times are the
    same however fast a build is (left to itself, the benchmark runs more steps on a faster build,
    which reach other, often bigger, settings). */
void wholeCycles (benchmark::internal::Benchmark* b, int cycle)
{
    b->Iterations ((60 + cycle - 1) / cycle * cycle);
}

/** The slice counts a chop run steps through: 5 up to `most`, then back to 4 (the dialog opens
    on 4). */
constexpr int chopCycleLength (int most)
{
    return most - 3;
}

int chopSlicesAt (int step, int most)
{
    return 4 + settingAt (step, chopCycleLength (most));
}

void chopIterations (benchmark::internal::Benchmark* b, int most)
{
    wholeCycles (b->Arg (most), chopCycleLength (most));
}

/** Slice-count changes (4 up to the argument) in the chop dialog opened on the roll's selection. */
void runChopPreview (benchmark::State& state, GeneratorRoll& g)
{
    auto* dialog = pianoroll::chopSession::open (g.roll->editSessions(), g.roll->context());
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    const int most = (int) state.range (0);
    int step = 0;
    for (auto _ : state)
    {
        dialog->slicesSlider.setValue (chopSlicesAt (step++, most), juce::sendNotificationSync);
        g.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}

/** One live-preview step of the chop generator over 2,000 selected notes: a slice-count change
    (4 up to the argument) writes the chop into every note, the sequence publishes the notes with
    every slice expanded for playback, and the roll's copy is synced. */
void BM_ChopPreviewStep (benchmark::State& state)
{
    GeneratorRoll g;
    runChopPreview (state, g);
}
// One registration per argument: a fixed iteration count holds for every argument of one.
BENCHMARK (BM_ChopPreviewStep)->Apply ([] (benchmark::internal::Benchmark* b) { chopIterations (b, 5); })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ChopPreviewStep)->Apply ([] (benchmark::internal::Benchmark* b) { chopIterations (b, 16); })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ChopPreviewStep)->Apply ([] (benchmark::internal::Benchmark* b) { chopIterations (b, 64); })->Unit (benchmark::kMillisecond);

/** The same over 1,000 selected notes, each with a linked copy that is not selected: every step
    chops the copies with their sources. */
void BM_ChopPreviewStepLinkedCopies (benchmark::State& state)
{
    GeneratorRoll g;
    auto notes = g.sequence.copyNotes();
    auto& selection = g.roll->state.selection;
    selection.clear();
    for (size_t i = 0; i < notes.size(); ++i)
    {
        notes[i].groupId = (int) (i % 1000) + 1;
        if (i < 1000)
            selection.notes.insert (notes[i].id);
    }
    selection.primaryId = notes.front().id;
    g.sequence.replaceAllNotes (notes);
    runChopPreview (state, g);
}
BENCHMARK (BM_ChopPreviewStepLinkedCopies)
    ->Apply ([] (benchmark::internal::Benchmark* b) { chopIterations (b, 16); })
    ->Unit (benchmark::kMillisecond);

/** The strum amounts a run steps through: 0.15625 up to 1 by 1/32, then back to 0.125. */
constexpr int strumCycle = 29;

double strumAmountAt (int step)
{
    return (4 + settingAt (step, strumCycle)) / 32.0;
}

/** One live-preview step of the strum generator over 2,000 selected notes (chords of four). */
void BM_StrumPreviewStep (benchmark::State& state)
{
    GeneratorRoll g (true);
    auto* dialog = pianoroll::strumSession::open (g.roll->editSessions(), g.roll->context());
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    int step = 0;
    for (auto _ : state)
    {
        dialog->amountSlider.setValue (strumAmountAt (step++), juce::sendNotificationSync);
        g.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_StrumPreviewStep)->Apply ([] (benchmark::internal::Benchmark* b) { wholeCycles (b, strumCycle); })->Unit (benchmark::kMillisecond);

/** The gates (in %) an arpeggio run steps through: 55 up to 95 by 5, then back to 50. */
constexpr int arpeggioCycle = 10;

/** One live-preview step of the arpeggiator over 2,000 selected notes: the previous arpeggio
    out, the new one in. */
void BM_ArpeggioPreviewStep (benchmark::State& state)
{
    GeneratorRoll g;
    auto* dialog = pianoroll::arpeggioSession::open (g.roll->editSessions(), g.roll->context());
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    int step = 0;
    for (auto _ : state)
    {
        dialog->gateKnob.setValue (50 + 5 * settingAt (step++, arpeggioCycle), juce::sendNotificationSync);
        g.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_ArpeggioPreviewStep)
    ->Apply ([] (benchmark::internal::Benchmark* b) { wholeCycles (b, arpeggioCycle); })
    ->Unit (benchmark::kMillisecond);

/** Opening the arpeggiator over `count` bent notes as a take leaves them (four sound at a time),
    every one selected: the selection steps out and the first arpeggio comes in (Cancel after
    each run, untimed). */
void BM_ArpeggioDialogOpen (benchmark::State& state)
{
    model::NoteSequence sequence;
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < (int) state.range (0); ++i)
        notes.push_back (benchsupport::bentNote (i));
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    auto roll = std::make_unique<PianoRollEditor> (&sequence);
    roll->setBounds (0, 0, 1920, 1080);
    for (const auto& n : sequence.copyNotes())
        roll->state.selection.notes.insert (n.id);
    for (auto _ : state)
    {
        auto* dialog = pianoroll::arpeggioSession::open (roll->editSessions(), roll->context());
        state.PauseTiming();
        if (dialog == nullptr)
        {
            state.SkipWithError ("no dialog");
            return;
        }
        dialog->onCancel();
        sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ArpeggioDialogOpen)->Arg (5000)->Arg (20000)->Arg (40000)->Unit (benchmark::kMillisecond)->Iterations (2);

/** The ramp depths (in semitones) a run steps through: 2.5 up to 24 by 0.5, then back to 2. */
constexpr int rampCycle = 45;

/** One live-preview step of the ramp generator over 2,000 selected notes: a depth change puts
    the ramp on every note again from the snapshot. */
void BM_RampPreviewStep (benchmark::State& state)
{
    GeneratorRoll g;
    auto* dialog = pianoroll::rampSession::open (g.roll->editSessions(), g.roll->context());
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    int step = 0;
    for (auto _ : state)
    {
        dialog->depthSlider.setValue (2.0 + 0.5 * settingAt (step++, rampCycle), juce::sendNotificationSync);
        g.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_RampPreviewStep)->Apply ([] (benchmark::internal::Benchmark* b) { wholeCycles (b, rampCycle); })->Unit (benchmark::kMillisecond);
} // namespace
