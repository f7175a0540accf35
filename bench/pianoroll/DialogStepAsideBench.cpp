// An open quantize dialog over every note of a big bent sketch steps aside and back around a
// change of the whole sequence: an undo beside it (Ctrl+Z with the dialog open), an Apply (Q
// again) whose step finds no memory, so the dialog stays on its preview, and an Apply that keeps
// its result. Each puts the notes as opened back over what the preview wrote and the preview
// again after (or the result in its place), in one publish.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <new>

using namespace glimmerkey;

namespace
{
/** `count` bent notes played off the grid, every one selected, one undoable move made before the
    quantize dialog opened over them (its preview moves every note). */
struct QuantizingBentSketch
{
    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll;
    pianoroll::RollSessions::Session* session = nullptr;

    explicit QuantizingBentSketch (int count)
    {
        model::NoteSequence::NoteList notes;
        notes.reserve ((std::size_t) count);
        for (int i = 0; i < count; ++i)
        {
            notes.push_back (benchsupport::bentNote (i));
            notes.back().startBeat += 0.03;
        }
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        const auto first = sequence.copyNotes().front();
        {
            model::EditTransaction step (sequence);
            sequence.moveNote (first.id, first.noteNumber + 1, first.startBeat);
            step.commit();
        }
        roll = std::make_unique<PianoRollEditor> (&sequence);
        roll->setBounds (0, 0, 1920, 1080);
        for (const auto& n : sequence.copyNotes())
            roll->state.selection.notes.insert (n.id);
        if (pianoroll::quantizeSession::open (roll->editSessions(), roll->context()) != nullptr)
            session = roll->editSessions().find (pianoroll::noteEditSessions::quantizeKind);
    }

    ~QuantizingBentSketch()
    {
        if (session != nullptr)
            roll->editSessions().cancel (*session);
    }
};

/** Ctrl+Z beside the open dialog: its preview steps aside, the undo runs, the preview comes back
    (a redo between runs, untimed). */
void BM_QuantizeDialogUndoBeside (benchmark::State& state)
{
    QuantizingBentSketch sketch ((int) state.range (0));
    if (sketch.session == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    auto& sequence = sketch.sequence;
    for (auto _ : state)
    {
        sketch.roll->runBesideEditSessions (sequence, [&sequence] { sequence.undo(); });
        state.PauseTiming();
        sketch.roll->runBesideEditSessions (sequence, [&sequence] { sequence.redo(); });
        sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_QuantizeDialogUndoBeside)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);

/** The dialog's Apply when its step finds no memory: every preview steps aside, the step is
    refused, and every preview comes back. */
void BM_QuantizeDialogApplyRefused (benchmark::State& state)
{
    QuantizingBentSketch sketch ((int) state.range (0));
    if (sketch.session == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    const auto noRoom = [] (const model::NoteSequence::NoteList&) -> model::NoteSequence::NoteList { throw std::bad_alloc(); };
    for (auto _ : state)
    {
        try
        {
            sketch.roll->editSessions().apply (*sketch.session, noRoom);
        }
        catch (const std::bad_alloc&)
        {
        }
        state.PauseTiming();
        sketch.sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_QuantizeDialogApplyRefused)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace

namespace
{
/** The dialog's Apply with the settings its preview shows: every preview steps aside, the result
    is kept as one undo step, and the dialog closes (a new sketch and dialog per run, untimed). */
void BM_QuantizeDialogApply (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto sketch = std::make_unique<QuantizingBentSketch> ((int) state.range (0));
        auto* dialog = pianoroll::quantizeSession::openDialog (sketch->roll->editSessions());
        if (dialog == nullptr || ! dialog->onApply)
        {
            state.SkipWithError ("no dialog");
            return;
        }
        state.ResumeTiming();
        dialog->onApply();
        state.PauseTiming();
        sketch->session = nullptr; // closed by its Apply
        sketch.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_QuantizeDialogApply)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace

namespace
{
/** Ctrl+Z beside an open arpeggiator over `count` bent notes, every one selected (or every other
    one, the second argument 1, so the notes come back between those that stayed): the arpeggio
    goes out and the selection back in its places, the undo runs (a move made before the dialog
    opened), and the arpeggio comes back (a redo between runs, untimed). */
void BM_ArpeggioDialogUndoBeside (benchmark::State& state)
{
    model::NoteSequence sequence;
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < (int) state.range (0); ++i)
        notes.push_back (benchsupport::bentNote (i));
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    const auto first = sequence.copyNotes().front();
    {
        model::EditTransaction step (sequence);
        sequence.moveNote (first.id, first.noteNumber + 1, first.startBeat);
        step.commit();
    }
    auto roll = std::make_unique<PianoRollEditor> (&sequence);
    roll->setBounds (0, 0, 1920, 1080);
    const bool everyOther = state.range (1) != 0;
    int place = 0;
    for (const auto& n : sequence.copyNotes())
        if (! everyOther || place++ % 2 == 0)
            roll->state.selection.notes.insert (n.id);
    auto* dialog = pianoroll::arpeggioSession::open (roll->editSessions(), roll->context());
    if (dialog == nullptr)
    {
        state.SkipWithError ("no dialog");
        return;
    }
    for (auto _ : state)
    {
        roll->runBesideEditSessions (sequence, [&sequence] { sequence.undo(); });
        state.PauseTiming();
        roll->runBesideEditSessions (sequence, [&sequence] { sequence.redo(); });
        sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
    dialog->onCancel();
}
BENCHMARK (BM_ArpeggioDialogUndoBeside)->ArgsProduct ({ { 5000, 20000, 40000 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->Iterations (2);
} // namespace
