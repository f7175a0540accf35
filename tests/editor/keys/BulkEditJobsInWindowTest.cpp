// A paste of a whole big sketch over itself and K over it in the window: the key returns before
// the copies or the parts go in, the window paints meanwhile with the job's progress in the
// status line, and Esc cancels it with the sketch unchanged and the status line saying so.
#include "editor/bench/EditorBench.h"

#include "editor/core/EditorViews.h"
#include "editor/header/StatusBar.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/keys/AddedCopiesJob.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"
#include "support/ReviewPicture.h"
#include "support/StatusLineMarks.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{

/** The window over the smallest sketch whose whole copy goes in as a job, every note selected
    and copied; its jobs held until the test runs them. */
struct BulkEditWindow
{
    static test::EditorBench::Options optionsFor (test::HeldJobs& jobs)
    {
        test::EditorBench::Options options;
        options.width = 1400;
        options.height = 900;
        options.restoredState = benchsupport::bentSketch ((int) pianoroll::addedCopiesJob::copiesForJob);
        options.jobs = &jobs;
        return options;
    }

    test::HeldJobs jobs;
    test::EditorBench bench { optionsFor (jobs) };
    PianoRollEditor& roll = bench.views().roll;

    BulkEditWindow()
    {
        bench.answerFirstRun();
        bench.tick (2);
        ctrl ('a');
        ctrl ('c');
        jobs.holding = true;
    }

    void press (const juce::KeyPress& key) { bench.input().pressKey (key, &roll); }
    void ctrl (char c) { press (juce::KeyPress (c, juce::ModifierKeys::ctrlModifier, 0)); }
    void escape() { press (juce::KeyPress (juce::KeyPress::escapeKey)); }
    juce::String statusText() { return bench.views().statusBar.getText(); }
    int notes() { return bench.processor().getMainSequence().noteCount(); }
};
} // namespace

TEST (BulkEditJobsInWindow, APasteOrAQuickChopOfTheWholeSketchShowsItsProgressAndEscLeavesTheSketchUnchanged)
{
    const struct
    {
        const char* name;
        juce::String line, cancelled;
        std::function<void (BulkEditWindow&)> key;
    } cases[] = {
        { "Ctrl+V", "Pasting notes" + test::statusEllipsis(), "Paste cancelled", [] (BulkEditWindow& w) { w.ctrl ('v'); } },
        { "K", "Chopping notes" + test::statusEllipsis(), "Quick chop cancelled",
          [] (BulkEditWindow& w) {
              auto& generator = w.roll.registries().folderStates.get<pianoroll::ChopGeneratorState>();
              generator.last.slices = 2;
              generator.hasLastChop = true;
              w.press (juce::KeyPress ('k', {}, 0));
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BulkEditWindow w;
        const int before = w.notes();
        c.key (w);
        EXPECT_EQ (w.notes(), before) << "the key changed the sketch before it returned";
        // The window goes on painting: a short job shows nothing, one that lasts tells how far.
        w.bench.tick (5);
        EXPECT_EQ (w.statusText(), c.line + " 0 %  " + test::statusDot() + "  Esc to cancel");
        EXPECT_TRUE (w.bench.views().statusBar.isVisible());
        const auto picture = w.bench.render();
        EXPECT_TRUE (picture.isValid());
        test::writeReviewPicture (picture, juce::String (c.name).replace ("+", "-") + "-job-status-line.png");

        w.escape();
        w.jobs.runAndDeliver();
        w.bench.tick();
        EXPECT_EQ (w.notes(), before);
        EXPECT_EQ (w.statusText(), c.cancelled + "  " + test::statusDot() + "  the sketch is unchanged");
    }
}
