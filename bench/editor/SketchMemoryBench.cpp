// What a big bent sketch holds in memory in the whole window: the heap the window over 20,000 and
// 200,000 bent notes (a dozen pitch points with handles each, as a take leaves them) holds per
// note once it has opened and rested a couple of seconds, then after Ctrl+A and Shift+Up over
// every note and the same rest, then after its Ctrl+Z. The saved sketch is about 1.2 kB of text
// per note; each whole copy of a note the program keeps beside the others shows here as about
// 1.5 kB more per note.
//   openBytesPerNote / editedBytesPerNote / undoneBytesPerNote: the heap in use (the small-block
//     arenas and the mapped blocks) above the heap before the window opened, per note.
//   openRssMB, editedRssMB, undoneRssMB / ...VmSizeMB: the process's resident and mapped size
//     then (the 200,000-note run's figures stand for the app's; the kept sketch's bytes are in).
//   copiedBytesPerNote: the heap in use after the undo, Ctrl+A and Ctrl+C over every note (the
//     roll's clipboard then holds the whole sketch) and the rest, per note.
//   savedBytesPerNote: the saved state's size, per note, for scale.
//   editPeakBytesPerNote: the most bytes operator new held at once during Ctrl+A and Shift+Up
//     above those before, per note.
//   savePeakBytesPerNote / saveRssPeakMB: the same during the stand-alone app's save of the state
//     after the edit (its keeper writing the kept sketch's file), and the resident high-water mark
//     above the resident size before it (which sees the text's blocks too: malloc, not new).
#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "model/sequence/LateRelease.h"
#include "pianoroll/PianoRollEditor.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/standalone/KeptStateFiles.h"
#include "processor/standalone/KeptStateKeeper.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"
#include "support/ProcessStatus.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <juce_core/juce_core.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace
{
/** The heap in use: what malloc has handed out of its arenas and its mapped blocks. */
double sketchMemoryHeapInUse()
{
    const auto info = mallinfo2();
    return (double) info.uordblks + (double) info.hblkhd;
}


/** The window at rest for a couple of seconds: the roll's housekeeping rounds (its own timer,
    which the bench's ticks do not run) and the late frees done (replaced snapshots, the release
    thread's work). */
void sketchMemorySettle (glimmerkey::test::EditorBench& bench)
{
    bench.tick (2);
    bench.runPostedMessages();
    auto& sequence = bench.processor().getMainSequence();
    for (int round = 0; round <= glimmerkey::model::NoteSequence::idleRoundsBeforeSpareCellsGo; ++round)
        sequence.releaseRetiredNotes();
    juce::Thread::sleep (20);
    glimmerkey::model::LateRelease::shared().drain();
    sequence.releaseRetiredNotes();
    bench.runPostedMessages();
    malloc_trim (0);
}

/** The kernel's resident high-water mark starts again from the resident size now. */
void sketchMemoryResetRssPeak()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

void sketchMemoryPerBentNote (benchmark::State& state)
{
    const int notes = (int) state.range (0);
    for (auto _ : state)
    {
        glimmerkey::test::EditorBench::Options options;
        options.width = 1920;
        options.height = 1080;
        auto sketch = glimmerkey::benchsupport::bentSketch (notes);
        const double savedBytes = (double) sketch.getSize();
        malloc_trim (0);
        const double before = sketchMemoryHeapInUse(); // the sketch's bytes stay with the bench
        options.restoredState = std::move (sketch);
        glimmerkey::test::EditorBench bench (std::move (options));
        bench.answerFirstRun();
        sketchMemorySettle (bench);
        if (bench.processor().getMainSequence().noteCount() != notes)
        {
            state.SkipWithError ("the sketch did not open whole");
            return;
        }
        state.counters["openBytesPerNote"] = (sketchMemoryHeapInUse() - before) / notes;
        state.counters["openRssMB"] = glimmerkey::testsupport::processStatusMb ("VmRSS");
        state.counters["openVmSizeMB"] = glimmerkey::testsupport::processStatusMb ("VmSize");

        auto& roll = bench.views().roll;
        {
            glimmerkey::testsupport::HeapHighWater heap;
            bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &roll);
            bench.input().pressKey (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0), &roll);
            state.counters["editPeakBytesPerNote"] = (double) heap.peakBytes() / notes;
        }
        sketchMemorySettle (bench);
        state.counters["editedBytesPerNote"] = (sketchMemoryHeapInUse() - before) / notes;
        state.counters["editedRssMB"] = glimmerkey::testsupport::processStatusMb ("VmRSS");
        state.counters["editedVmSizeMB"] = glimmerkey::testsupport::processStatusMb ("VmSize");

        {
            const double rssBefore = glimmerkey::testsupport::processStatusMb ("VmRSS");
            sketchMemoryResetRssPeak();
            const auto folder = juce::File::createTempFile ("kept");
            folder.createDirectory();
            {
                glimmerkey::processor::standalone::KeptStateKeeper keeper (
                    glimmerkey::processor::standalone::KeptStateFiles (folder.getChildFile ("App.settings")));
                glimmerkey::testsupport::HeapHighWater heap;
                if (! keeper.keepNow (bench.processor(), juce::Time::getMillisecondCounter()))
                {
                    state.SkipWithError ("the state was not kept");
                    return;
                }
                state.counters["savePeakBytesPerNote"] = (double) heap.peakBytes() / notes;
                state.counters["saveRssPeakMB"] = glimmerkey::testsupport::processStatusMb ("VmHWM") - rssBefore;
            }
            folder.deleteRecursively();
        }
        sketchMemorySettle (bench);

        bench.input().pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0), &roll);
        sketchMemorySettle (bench);
        state.counters["undoneBytesPerNote"] = (sketchMemoryHeapInUse() - before) / notes;
        state.counters["undoneRssMB"] = glimmerkey::testsupport::processStatusMb ("VmRSS");
        state.counters["undoneVmSizeMB"] = glimmerkey::testsupport::processStatusMb ("VmSize");

        bench.input().pressKey (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0), &roll);
        bench.input().pressKey (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0), &roll);
        sketchMemorySettle (bench);
        state.counters["copiedBytesPerNote"] = (sketchMemoryHeapInUse() - before) / notes;
        state.counters["savedBytesPerNote"] = savedBytes / notes;
    }
}
BENCHMARK (sketchMemoryPerBentNote)->Arg (20000)->Arg (200000)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
