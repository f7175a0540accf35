// A groove dialog open over every note of a big bent sketch: the first change of its swing (the
// first step that moves the notes) and a later one. Each step grooves every note's start, length
// and velocity and writes every note in one publish; a later step writes over the notes the last
// one replaced instead of copying the sketch, curves and all, into a new list. Beside them, the
// copy of every note the dialog's opening takes as its snapshot.
#include "dialogs/tidy/GrooveDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

using namespace glimmerkey;

namespace
{
/** `count` bent notes played a little off the grid, every one selected. */
struct GroovingBentSketch
{
    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll;

    explicit GroovingBentSketch (int count)
    {
        model::NoteSequence::NoteList notes;
        notes.reserve ((std::size_t) count);
        for (int i = 0; i < count; ++i)
        {
            notes.push_back (benchsupport::bentNote (i));
            notes.back().startBeat += 0.03;
        }
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        roll = std::make_unique<PianoRollEditor> (&sequence);
        roll->setBounds (0, 0, 1920, 1080);
        for (const auto& n : sequence.copyNotes())
            roll->state.selection.notes.insert (n.id);
    }

    dialogs::GrooveDialog* open() { return pianoroll::grooveSession::open (roll->editSessions(), roll->context()); }
};

void turnSwing (dialogs::GrooveDialog& dialog, float swing)
{
    dialog.settings.swing = swing;
    dialog.onChange (dialog.settings);
}

/** The first step that moves the notes, on a dialog just opened (opening and Cancel untimed). */
void BM_GroovePreviewFirstStep (benchmark::State& state)
{
    GroovingBentSketch sketch ((int) state.range (0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* dialog = sketch.open();
        if (dialog == nullptr)
        {
            state.SkipWithError ("no dialog");
            return;
        }
        state.ResumeTiming();
        turnSwing (*dialog, 0.5f);
        state.PauseTiming();
        dialog->onCancel();
        sketch.sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_GroovePreviewFirstStep)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);

/** A later step: the swing turned again once the first has moved every note. */
void BM_GroovePreviewLaterStep (benchmark::State& state)
{
    GroovingBentSketch sketch ((int) state.range (0));
    auto* dialog = sketch.open();
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    float swing = 0.5f;
    turnSwing (*dialog, swing);
    for (auto _ : state)
    {
        swing = swing > 1.2f ? 0.1f : swing + 0.1f;
        turnSwing (*dialog, swing);
        state.PauseTiming();
        sketch.sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
    dialog->onCancel();
}
BENCHMARK (BM_GroovePreviewLaterStep)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (4);

/** The bytes the process holds from the heap (its small-block arenas and mapped blocks). */
double heapInUse()
{
    const auto info = mallinfo2();
    return (double) info.uordblks + (double) info.hblkhd;
}

/** What the dialog's opening copies as its snapshot: every note of the sketch, curves and all
    (its size in megabytes beside the time). */
void BM_GrooveOpenSnapshot (benchmark::State& state)
{
    GroovingBentSketch sketch ((int) state.range (0));
    double megabytes = 0.0;
    for (auto _ : state)
    {
        const double before = heapInUse();
        auto snapshot = sketch.sequence.copyNotes();
        benchmark::DoNotOptimize (snapshot.data());
        state.PauseTiming();
        megabytes = (heapInUse() - before) / (1024.0 * 1024.0);
        snapshot = {};
        state.ResumeTiming();
    }
    state.counters["snapshotMB"] = megabytes;
}
BENCHMARK (BM_GrooveOpenSnapshot)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);
} // namespace
