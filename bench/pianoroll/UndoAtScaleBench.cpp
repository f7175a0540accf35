// What the undo history costs on a big sketch: the memory each edit leaves in the history and the
// time of the edit and of its undo, with every note bent (a dozen pitch points with handles, as a
// take leaves them), at 20,000 and 200,000 notes. The edits are typed and clicked as a user makes
// them: Shift+Up on one note, Ctrl+A then Shift+Up on every note, the Chop dialog's Save over a
// quarter of the notes. "historyBytes" is the heap the steps hold, per step.
#include "dialogs/chop/ChopDialog.h"
#include "model/NoteSequence.h"
#include "model/sequence/LateRelease.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "support/BentSketch.h"
#include "support/MessagePump.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define GK_UNDO_BENCH_SANITIZED_HEAP 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__)
 #define GK_UNDO_BENCH_SANITIZED_HEAP 1
#endif
#if GK_UNDO_BENCH_SANITIZED_HEAP
 #include <sanitizer/allocator_interface.h>
#endif

#include <chrono>
#include <memory>

using namespace glimmerkey;

namespace
{
/** The bytes the process holds from the heap (the small-block arenas and the mapped blocks; under
    the address sanitizer, which keeps its own heap, the bytes it has handed out). */
double heapInUse()
{
#if GK_UNDO_BENCH_SANITIZED_HEAP
    return (double) __sanitizer_get_current_allocated_bytes();
#else
    const auto info = mallinfo2();
    return (double) info.uordblks + (double) info.hblkhd;
#endif
}

/** A roll at 1920 x 1080 over `count` bent notes. */
struct BentRoll
{
    model::NoteSequence sequence;
    std::unique_ptr<PianoRollEditor> roll;

    explicit BentRoll (int count)
    {
        model::NoteSequence::NoteList notes;
        notes.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
            notes.push_back (benchsupport::bentNote (i));
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        roll = std::make_unique<PianoRollEditor> (&sequence);
        roll->setBounds (0, 0, 1920, 1080);
        roll->syncModelSnapshot();
        settle();
    }

    void press (const juce::KeyPress& key)
    {
        roll->keyPressed (key);
        roll->syncModelSnapshot();
    }

    /** The replaced snapshots freed and the helper threads' late frees done. */
    void settle()
    {
        sequence.releaseRetiredNotes();
        test::runPostedMessages();
        juce::Thread::sleep (20);
        model::LateRelease::shared().drain(); // big steps are freed on the release thread
        sequence.releaseRetiredNotes();
        malloc_trim (0);
    }

    void selectOnly (int count)
    {
        auto& selection = roll->state.selection;
        selection.clear();
        const auto notes = sequence.copyNotes();
        for (int i = 0; i < count && i < (int) notes.size(); ++i)
            selection.notes.insert (notes[(size_t) i].id);
        selection.primaryId = notes.empty() ? -1 : notes.front().id;
    }
};

const juce::KeyPress shiftUp (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress shiftDown (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress ctrlA ('a', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress ctrlZ ('z', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress ctrlY ('y', juce::ModifierKeys::ctrlModifier, 0);

/** Runs `edit` once per iteration, each a new undo step kept in the history; beside the edit's
    time it reports the time of one Ctrl+Z and one Ctrl+Y of it (all the steps undone, then redone,
    after the loop) and the heap the steps hold, per step: what clearing the history then frees. */
template <typename Edit>
void measureSteps (benchmark::State& state, BentRoll& scene, Edit&& edit)
{
    scene.settle();
    const int depthBefore = scene.sequence.undoDepth();
    for (auto _ : state)
        edit();
    const int steps = scene.sequence.undoDepth() - depthBefore;
    if (steps != (int) state.iterations())
    {
        state.SkipWithError ("each edit should make one undo step");
        return;
    }
    const auto timeKeys = [&] (const juce::KeyPress& key) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i)
            scene.press (key);
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() * 1000.0 / steps;
    };
    state.counters["undoMs"] = timeKeys (ctrlZ);
    state.counters["redoMs"] = timeKeys (ctrlY);
    scene.settle();
    const double withSteps = heapInUse();
    scene.sequence.clearHistory();
    scene.settle();
    state.counters["historyBytes"] = (withSteps - heapInUse()) / steps;
}

/** Shift+Up on one selected note: the everyday edit, whose step should hold one note's change. */
void BM_UndoStepOfOneNoteUp (benchmark::State& state)
{
    BentRoll scene ((int) state.range (0));
    scene.selectOnly (1);
    measureSteps (state, scene, [&] { scene.press (shiftUp); });
}
BENCHMARK (BM_UndoStepOfOneNoteUp)->Arg (20000)->Arg (200000)->Iterations (20)->Unit (benchmark::kMillisecond);

/** Ctrl+A then Shift+Up (and Shift+Down on the next press): every note a semitone higher, one
    step changing one number of every note. */
void BM_UndoStepOfEveryNoteUp (benchmark::State& state)
{
    BentRoll scene ((int) state.range (0));
    scene.press (ctrlA);
    bool up = false;
    measureSteps (state, scene, [&] {
        up = ! up;
        scene.press (up ? shiftUp : shiftDown);
    });
}
BENCHMARK (BM_UndoStepOfEveryNoteUp)->Arg (20000)->Arg (200000)->Iterations (10)->Unit (benchmark::kMillisecond);

/** The Chop dialog opened on a quarter of the notes and saved, four slices then five (on half of
    200,000 notes the parts would pass the most that can play, and the save is refused). */
void BM_UndoStepOfAChopSave (benchmark::State& state)
{
    BentRoll scene ((int) state.range (0));
    auto& sessions = scene.roll->editSessions();
    auto& context = scene.roll->context();
    bool slicesUp = false;
    measureSteps (state, scene, [&] {
        scene.selectOnly ((int) state.range (0) / 4);
        auto* dialog = pianoroll::chopSession::open (sessions, context);
        if (dialog == nullptr)
            return;
        // Each save chops the notes differently (four slices, then five), so each is a new step.
        slicesUp = ! slicesUp;
        dialog->slicesSlider.setValue (slicesUp ? 5 : 4, juce::sendNotificationSync);
        dialog->saveButton.onClick();
        test::runPostedMessages();
        scene.roll->syncModelSnapshot();
    });
}
BENCHMARK (BM_UndoStepOfAChopSave)->Arg (20000)->Arg (200000)->Iterations (4)->Unit (benchmark::kMillisecond);
} // namespace
