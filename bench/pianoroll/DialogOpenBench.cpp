// Opening an edit dialog over a big bent sketch, every note selected (the unison dialog over one
// of its notes): the session takes its notes, the dialog is built and its first preview runs (the
// strum and join panels' first change too: the strum previews nothing until a control moves, and
// a change of the join's takes its first join back before joining again).
// What a dialog copies of the selection at opening shows here, and Cancel after each run
// (untimed) puts the sketch back for the next.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/join/JoinSettingsDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "dialogs/unison/UnisonDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "support/BentSketch.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace glimmerkey;

namespace
{
/** `count` bent notes played a little off the grid, every one selected (or the first alone). */
struct SelectedBentSketch
{
    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll;

    SelectedBentSketch (int count, bool firstAlone)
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
        auto& selection = roll->state.selection;
        for (const auto& n : sequence.copyNotes())
        {
            selection.notes.insert (n.id);
            if (firstAlone)
                break;
        }
        selection.primaryId = *selection.notes.begin();
    }
};

/** Times `open` (which returns the dialog's Cancel, or nothing when no dialog opened). */
void timeOpening (benchmark::State& state, bool firstAlone,
                  const std::function<std::function<void()> (pianoroll::RollSessions&, const pianoroll::RollContext&)>& open)
{
    SelectedBentSketch sketch ((int) state.range (0), firstAlone);
    for (auto _ : state)
    {
        auto cancel = open (sketch.roll->editSessions(), sketch.roll->context());
        state.PauseTiming();
        if (cancel == nullptr)
        {
            state.SkipWithError ("no dialog");
            return;
        }
        cancel();
        sketch.sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}

template <typename Dialog>
std::function<void()> cancelOf (Dialog* dialog)
{
    if (dialog == nullptr || dialog->onCancel == nullptr)
        return {};
    return [dialog] { dialog->onCancel(); };
}

void BM_QuantizeDialogOpen (benchmark::State& state)
{
    timeOpening (state, false, [] (auto& sessions, const auto& context) { return cancelOf (pianoroll::quantizeSession::open (sessions, context)); });
}
BENCHMARK (BM_QuantizeDialogOpen)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);

/** The dialog's Cancel once `change` has made it preview a change of its controls. */
template <typename Dialog, typename Change>
std::function<void()> changedThenCancelOf (Dialog* dialog, Change&& change)
{
    if (dialog == nullptr || dialog->onChange == nullptr)
        return {};
    change (*dialog);
    dialog->onChange();
    return cancelOf (dialog);
}

void BM_StrumDialogOpenAndFirstPreview (benchmark::State& state)
{
    timeOpening (state, false, [] (auto& sessions, const auto& context) {
        return changedThenCancelOf (pianoroll::strumSession::open (sessions, context),
                                    [] (dialogs::StrumDialog& dialog) { dialog.amountBeats = 0.25; });
    });
}
BENCHMARK (BM_StrumDialogOpenAndFirstPreview)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);

/** With smart voices off: the voices of a whole big sketch are a search of their own, which this
    run does not measure. */
void BM_JoinDialogOpenAndAChange (benchmark::State& state)
{
    timeOpening (state, false, [] (auto& sessions, const auto& context) {
        context.registries.folderStates.template get<pianoroll::JoinState>().settings.splitVoices = false;
        return changedThenCancelOf (pianoroll::joinSettingsSession::open (sessions, context),
                                    [] (dialogs::JoinSettingsDialog& dialog) { dialog.randomize = ! dialog.randomize; });
    });
}
BENCHMARK (BM_JoinDialogOpenAndAChange)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);

/** The same with smart voices on: each join separates the whole selection into voices first. */
void BM_JoinDialogOpenAndAChangeSmartVoices (benchmark::State& state)
{
    timeOpening (state, false, [] (auto& sessions, const auto& context) {
        context.registries.folderStates.template get<pianoroll::JoinState>().settings.splitVoices = true;
        return changedThenCancelOf (pianoroll::joinSettingsSession::open (sessions, context),
                                    [] (dialogs::JoinSettingsDialog& dialog) { dialog.randomize = ! dialog.randomize; });
    });
}
BENCHMARK (BM_JoinDialogOpenAndAChangeSmartVoices)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);

/** The join panel's Cancel once it has shown a join and a change of it (both untimed here): the
    notes of the opening go back. */
void BM_JoinDialogCancel (benchmark::State& state)
{
    SelectedBentSketch sketch ((int) state.range (0), false);
    auto& context = sketch.roll->context();
    context.registries.folderStates.template get<pianoroll::JoinState>().settings.splitVoices = state.range (1) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto cancel = changedThenCancelOf (pianoroll::joinSettingsSession::open (sketch.roll->editSessions(), context),
                                           [] (dialogs::JoinSettingsDialog& dialog) { dialog.randomize = ! dialog.randomize; });
        if (cancel == nullptr)
        {
            state.SkipWithError ("no dialog");
            return;
        }
        state.ResumeTiming();
        cancel();
        state.PauseTiming();
        sketch.sequence.releaseRetiredNotes();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_JoinDialogCancel)->Args ({ 200000, 0 })->Args ({ 200000, 1 })->Unit (benchmark::kMillisecond)->Iterations (2);

void BM_GrooveDialogOpen (benchmark::State& state)
{
    timeOpening (state, false, [] (auto& sessions, const auto& context) { return cancelOf (pianoroll::grooveSession::open (sessions, context)); });
}
BENCHMARK (BM_GrooveDialogOpen)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);

void BM_ArpeggioDialogOpenOverABigSketch (benchmark::State& state)
{
    timeOpening (state, false, [] (auto& sessions, const auto& context) { return cancelOf (pianoroll::arpeggioSession::open (sessions, context)); });
}
BENCHMARK (BM_ArpeggioDialogOpenOverABigSketch)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);

/** One note of a big sketch: the dialog's work is that note's, whatever the sketch's size. */
void BM_UnisonDialogOpenOnOneNote (benchmark::State& state)
{
    timeOpening (state, true, [] (auto& sessions, const auto& context) { return cancelOf (pianoroll::unisonSession::open (sessions, context)); });
}
BENCHMARK (BM_UnisonDialogOpenOnOneNote)->Arg (200000)->Unit (benchmark::kMillisecond)->Iterations (2);
} // namespace
