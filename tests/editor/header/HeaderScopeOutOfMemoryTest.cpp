// The header's scope asks the roll what sounds under the play head on every tick of its own
// timer, from the message loop and outside any input's refusal: the first tick after every note
// was selected (the selected notes' lowest pitches worked out again) or after an edit while
// playing (the notes by time indexed again). Near the memory limit those allocations fail; every
// one of them is failed in turn here. None may let the exception out of the tick (in the app it
// ends the process with every unsaved change): the tick is refused with the window's warning for
// lack of memory and the sketch and both undo stacks stay as they were. With memory there again
// the tick answers as before.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderScope.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/visualizers/RollVisualizers.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"
#include "support/ReviewPicture.h"
#include "support/SequenceRefusalWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

using namespace glimmerkey;

namespace
{
using NoteList = model::NoteSequence::NoteList;

/** The window over a sketch of bent notes, every one selected, the transport stopped. */
struct HeaderScopeOutOfMemory : ::testing::Test
{
    test::EditorBench bench;
    model::NoteSequence& sequence = bench.processor().getMainSequence();
    PianoRollEditor& roll = bench.views().roll;
    editor::HeaderScope& scope = bench.views().headerScope;

    HeaderScopeOutOfMemory()
    {
        NoteList notes;
        for (int i = 0; i < 600; ++i)
            notes.push_back (benchsupport::bentNote (i));
        sequence.setNotesWithNewIds (notes);
        sequence.clearHistory();
        bench.answerFirstRun();
        bench.tick (2);
        bench.input().pressKey (juce::KeyPress ('A', juce::ModifierKeys::ctrlModifier, 0), &roll);
        bench.tick();
        scope.tick(); // the selection as it stands is known
    }

    /** The eight lowest pitches of the selected notes at their start, worked out here. */
    std::vector<double> lowestSelectedPitches() const
    {
        std::vector<double> pitches;
        for (const auto& n : sequence.copyNotes())
            if (roll.state.selection.notes.contains (n.id))
                pitches.push_back (n.noteNumber + n.microPitch + n.pitchAt (n.startBeat));
        std::sort (pitches.begin(), pitches.end());
        pitches.resize (std::min<std::size_t> (pitches.size(), 8));
        return pitches;
    }

    juce::String warningShown() const { return roll.currentWarningTitle(); }
};

TEST_F (HeaderScopeOutOfMemory, ATickThatRunsOutOfMemoryIsRefusedWithTheWarningAndKeepsTheSketch)
{
    ASSERT_EQ (roll.state.selection.notes.size(), 600u) << "Ctrl+A selected every note";
    bool dropOne = true;
    struct Case
    {
        const char* what;
        std::function<void()> prepare; ///< runs with memory there, just before the tick
        bool playing;
    };
    const Case cases[] = {
        { "stopped, the selection just changed (one note in or out of every note)",
          [&] {
              const int id = sequence.copyNotes().front().id;
              if (dropOne)
                  roll.state.selection.notes.erase (id);
              else
                  roll.state.selection.notes.insert (id);
              dropOne = ! dropOne;
              bench.tick();
          },
          false },
        { "playing, just after every note was nudged",
          [&] {
              bench.input().pressKey (juce::KeyPress (juce::KeyPress::rightKey), &roll);
              bench.tick();
          },
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        int refused = 0;
        for (int skipped = 0; skipped < 100000; ++skipped)
        {
            c.prepare();
            roll.state.transport.playing = c.playing;
            roll.state.panels.warning.visible = false;
            roll.state.panels.warning.title = {};
            const auto before = testsupport::SequenceSides::of (sequence);
            bool failed = false;
            {
                testsupport::FailingAllocationAt failing (skipped);
                try
                {
                    scope.tick();
                }
                catch (const std::bad_alloc&)
                {
                    ADD_FAILURE() << "std::bad_alloc left the scope's tick at allocation " << skipped;
                }
                failed = failing.failed();
            }
            roll.state.transport.playing = false;
            if (! failed)
                break;
            if (++refused == 1 && ! c.playing)
                test::writeReviewPicture (bench.render(), "header-scope-tick-refused-for-memory.png");
            EXPECT_EQ (warningShown(), pianoroll::fixedwarnings::outOfMemory.title) << "allocation " << skipped;
            EXPECT_TRUE (testsupport::SequenceSides::of (sequence) == before) << "allocation " << skipped << " changed the sketch";
            if (HasFailure())
                return;
        }
        EXPECT_GT (refused, 0) << "the tick asked for no memory: the walk shows nothing";
    }
    // With memory there again the tick answers as before: the selected notes' lowest pitches.
    bench.tick();
    scope.tick();
    EXPECT_EQ (roll.visualizers().playheadPitches(), lowestSelectedPitches());
}
} // namespace
