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

/** The slice counts a chop run steps through, over and over: 5 up to `most`, then back to 4 (the
    dialog opens on 4, so every step is a change). */
constexpr int chopCycleLength (int most)
{
    return most - 3;
}

int chopSlicesAt (int step, int most)
{
    return 4 + (step + 1) % chopCycleLength (most);
}

/** A chop run times whole cycles of slice counts, at least 60 steps: the steps it times are the
    same however fast a build is (left to itself, the benchmark runs more steps on a faster build,
    which reach the bigger chops). */
void chopIterations (benchmark::internal::Benchmark* b, int most)
{
    const int cycle = chopCycleLength (most);
    b->Arg (most)->Iterations ((60 + cycle - 1) / cycle * cycle);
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
    double amount = 0.125;
    for (auto _ : state)
    {
        amount = amount >= 1.0 ? 0.125 : amount + 0.03125;
        dialog->amountSlider.setValue (amount, juce::sendNotificationSync);
        g.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_StrumPreviewStep)->Unit (benchmark::kMillisecond);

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
    int gate = 50;
    for (auto _ : state)
    {
        gate = gate >= 95 ? 50 : gate + 5;
        dialog->gateKnob.setValue (gate, juce::sendNotificationSync);
        g.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_ArpeggioPreviewStep)->Unit (benchmark::kMillisecond);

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
    double depth = 2.0;
    for (auto _ : state)
    {
        depth = depth >= 24.0 ? 2.0 : depth + 0.5;
        dialog->depthSlider.setValue (depth, juce::sendNotificationSync);
        g.sequence.releaseRetiredNotes();
    }
    dialog->onCancel();
}
BENCHMARK (BM_RampPreviewStep)->Unit (benchmark::kMillisecond);
} // namespace
