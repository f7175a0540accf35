// A save or an open of a big sketch in the window: the key returns to the message loop before the
// file is written, the window paints meanwhile with the job's progress in the status line, Esc
// cancels it and the status line says what it left.
#include "editor/bench/EditorBench.h"

#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/core/EditorParts.h"
#include "editor/files/EditorFileCommands.h"
#include "editor/header/StatusBar.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"
#include "support/PileWithCopies.h"
#include "support/ReviewPicture.h"
#include "support/StatusLineMarks.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{

/** The window over a sketch of bent notes, its jobs held until the test runs them. */
struct BigSketchWindow
{
    static test::EditorBench::Options optionsFor (test::HeldJobs& jobs)
    {
        test::EditorBench::Options options;
        options.width = 1400;
        options.height = 900;
        options.restoredState = benchsupport::bentSketch (3000);
        options.jobs = &jobs;
        return options;
    }

    test::HeldJobs jobs;
    test::EditorBench bench { optionsFor (jobs) };
    PianoRollEditor& roll = bench.views().roll;

    BigSketchWindow()
    {
        bench.answerFirstRun();
        bench.tick (2);
    }

    void press (const juce::KeyPress& key) { bench.input().pressKey (key, &roll); }
    void ctrl (char c) { press (juce::KeyPress (c, juce::ModifierKeys::ctrlModifier, 0)); }
    void transposeAll() { press (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)); }
    void escape() { press (juce::KeyPress (juce::KeyPress::escapeKey)); }
    juce::String statusText() { return bench.views().statusBar.getText(); }
    int firstPitch() { return bench.processor().getMainSequence().copyNotes().front().noteNumber; }

    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock bytes;
        f.loadFileAsData (bytes);
        return bytes;
    }
    /** The lowest-starting note's pitch in a sketch file. */
    static int firstPitchIn (const juce::File& f)
    {
        const auto bytes = bytesOf (f);
        GlimmerkeyAudioProcessor reader;
        reader.setStateInformation (bytes.getData(), (int) bytes.getSize());
        return reader.getMainSequence().copyNotes().front().noteNumber;
    }
};
} // namespace

TEST (SketchJobsInWindow, CtrlSReturnsBeforeTheFileIsWrittenShowsItsProgressAndEscCancelsIt)
{
    BigSketchWindow w;
    const auto file = w.bench.folder().getChildFile ("Big tune.gk");
    w.bench.choosers().answer = file;
    w.bench.parts().files.sketches.saveSketchAs(); // jobs run at once: the file is bound and whole
    ASSERT_TRUE (file.existsAsFile());
    const auto before = BigSketchWindow::bytesOf (file);
    const int pitch = w.firstPitch();

    w.ctrl ('a');
    w.transposeAll();
    w.jobs.holding = true;
    w.ctrl ('s');
    ASSERT_EQ (w.jobs.held.size(), 1u) << "Ctrl+S wrote the sketch before it returned";
    EXPECT_EQ (BigSketchWindow::bytesOf (file), before);

    // The window goes on: a quick save shows nothing, one that lasts tells how far it got.
    w.bench.tick();
    EXPECT_FALSE (w.statusText().startsWith ("Saving"));
    w.bench.tick (5);
    const auto saving = "Saving Big tune.gk" + test::statusEllipsis() + " 0 %  " + test::statusDot() + "  Esc to cancel";
    EXPECT_EQ (w.statusText(), saving);
    EXPECT_TRUE (w.bench.views().statusBar.isVisible());
    const auto picture = w.bench.render();
    EXPECT_TRUE (picture.isValid());
    test::writeReviewPicture (picture, "save-job-status-line.png");

    // Esc cancels: the previous file is left byte for byte and the status line says so.
    w.escape();
    EXPECT_EQ (w.firstPitch(), pitch + 1) << "Esc changed the notes";
    w.jobs.runAndDeliver();
    EXPECT_EQ (BigSketchWindow::bytesOf (file), before);
    w.bench.tick();
    EXPECT_EQ (w.statusText(), "Save cancelled  " + test::statusDot() + "  Big tune.gk is unchanged");

    // Saved again, with an edit made while the file is written: the file holds the sketch as it
    // was at Ctrl+S, the sketch keeps the edit.
    w.ctrl ('s');
    ASSERT_EQ (w.jobs.held.size(), 1u);
    w.transposeAll();
    w.jobs.runAndDeliver();
    w.bench.tick();
    EXPECT_EQ (BigSketchWindow::firstPitchIn (file), pitch + 1);
    EXPECT_EQ (w.firstPitch(), pitch + 2);
    EXPECT_FALSE (w.statusText().contains ("Saving")) << w.statusText();
}

TEST (SketchJobsInWindow, EscWhileAnOpenReadsKeepsTheOpenSketch)
{
    BigSketchWindow w;
    auto& files = w.bench.parts().files;
    const auto other = w.bench.folder().getChildFile ("Other.gk");
    const auto bytes = benchsupport::bentSketch (10);
    ASSERT_TRUE (other.replaceWithData (bytes.getData(), bytes.getSize()));
    const auto notes = w.bench.processor().getMainSequence().noteCount();
    const auto bound = files.sketches.boundSketchPath();
    w.jobs.holding = true;

    for (const bool answered : { false, true })
    {
        SCOPED_TRACE (answered ? "cancelled while the chosen state is read" : "cancelled while the file is read");
        w.bench.choosers().answer = other;
        files.sketches.openSketch();
        if (answered)
        {
            w.jobs.runAndDeliver();
            w.bench.tick();
            ASSERT_NE (files.openDialog(), nullptr);
            files.openDialog()->onChoice (1);
            w.bench.runPostedMessages();
        }
        ASSERT_EQ (w.jobs.held.size(), 1u);
        w.bench.tick (6);
        EXPECT_EQ (w.statusText(), (answered ? "Opening" : "Reading") + juce::String (" Other.gk") + test::statusEllipsis()
                                       + " 0 %  " + test::statusDot() + "  Esc to cancel");

        w.escape();
        w.jobs.runAndDeliver();
        w.bench.tick();
        EXPECT_EQ (files.openDialog(), nullptr);
        EXPECT_FALSE (files.sketches.isOpening());
        EXPECT_EQ (w.bench.processor().getMainSequence().noteCount(), notes);
        EXPECT_EQ (files.sketches.boundSketchPath(), bound);
        EXPECT_EQ (w.statusText(), "Open cancelled  " + test::statusDot() + "  the open sketch is unchanged");
    }
}

// The roll's Remove duplicates over a pile runs as a job in the same status line; a save started
// while it searches takes the line over, and the removal ending leaves the save's line alone.
TEST (SketchJobsInWindow, ARemovalEndingWhileASaveRunsLeavesTheSavesLine)
{
    BigSketchWindow w;
    const auto file = w.bench.folder().getChildFile ("Big tune.gk");
    w.bench.choosers().answer = file;
    w.bench.parts().files.sketches.saveSketchAs();
    ASSERT_TRUE (file.existsAsFile());
    const auto pile = testsupport::pileWithCopies (6000);
    w.bench.processor().getMainSequence().replaceAllNotesWithNewIds (model::NoteSequence::NoteList (pile.begin(), pile.end()));
    w.bench.tick (2);

    w.jobs.holding = true;
    pianoroll::NoteMenuContext menu;
    menu.noteId = w.bench.processor().getMainSequence().copyNotes().front().id;
    pianoroll::notecommands::run (w.roll.context(), menu, pianoroll::notemenu::removeDuplicates);
    const auto heldJob = [&w] (const char* name) -> test::HeldJobs::Held* {
        for (auto& h : w.jobs.held)
            if (h.name == name && ! h.ran)
                return &h;
        return nullptr;
    };
    ASSERT_NE (heldJob ("Remove duplicates"), nullptr) << "the pile's search fitted in a frame";
    w.bench.tick (5);
    EXPECT_TRUE (w.statusText().startsWith ("Removing duplicate notes")) << w.statusText();

    w.ctrl ('s');
    ASSERT_NE (heldJob ("save sketch"), nullptr);
    w.bench.tick (5);
    const auto saving = "Saving Big tune.gk" + test::statusEllipsis() + " 0 %  " + test::statusDot() + "  Esc to cancel";
    EXPECT_EQ (w.statusText(), saving);

    auto* removal = heldJob ("Remove duplicates");
    removal->result = removal->job();
    removal->ran = true;
    w.jobs.deliver();
    w.bench.tick();
    EXPECT_LT (w.bench.processor().getMainSequence().noteCount(), (int) pile.size()) << "the removal took its copies away";
    EXPECT_EQ (w.statusText(), saving) << "the removal's end cleared the save's line";
    EXPECT_TRUE (w.bench.views().statusBar.isVisible());
    test::writeReviewPicture (w.bench.render(), "removal-ended-save-line-kept.png");

    w.jobs.runAndDeliver();
    w.bench.tick();
    EXPECT_FALSE (w.statusText().contains ("Saving")) << w.statusText();
}

// The other way round: a save that starts and ends while the removal searches gives the line
// back to the removal, whose text and Esc come back with it.
TEST (SketchJobsInWindow, ASaveEndingWhileARemovalRunsGivesTheLineBackToTheRemoval)
{
    BigSketchWindow w;
    const auto file = w.bench.folder().getChildFile ("Big tune.gk");
    w.bench.choosers().answer = file;
    w.bench.parts().files.sketches.saveSketchAs();
    ASSERT_TRUE (file.existsAsFile());
    const auto pile = testsupport::pileWithCopies (6000);
    w.bench.processor().getMainSequence().replaceAllNotesWithNewIds (model::NoteSequence::NoteList (pile.begin(), pile.end()));
    w.bench.tick (2);

    w.jobs.holding = true;
    pianoroll::NoteMenuContext menu;
    menu.noteId = w.bench.processor().getMainSequence().copyNotes().front().id;
    pianoroll::notecommands::run (w.roll.context(), menu, pianoroll::notemenu::removeDuplicates);
    const auto heldJob = [&w] (const char* name) -> test::HeldJobs::Held* {
        for (auto& h : w.jobs.held)
            if (h.name == name && ! h.ran)
                return &h;
        return nullptr;
    };
    ASSERT_NE (heldJob ("Remove duplicates"), nullptr) << "the pile's search fitted in a frame";
    w.bench.tick (5);
    const auto removing = w.statusText();
    EXPECT_TRUE (removing.startsWith ("Removing duplicate notes")) << removing;

    w.ctrl ('s');
    auto* save = heldJob ("save sketch");
    ASSERT_NE (save, nullptr);
    w.bench.tick (5);
    EXPECT_TRUE (w.statusText().startsWith ("Saving Big tune.gk")) << w.statusText();

    save->result = save->job();
    save->ran = true;
    w.jobs.deliver();
    w.bench.tick();
    EXPECT_EQ (w.statusText(), removing) << "the save's end left the running removal without its line";
    test::writeReviewPicture (w.bench.render(), "save-ended-removal-line-back.png");

    const auto notesBefore = w.bench.processor().getMainSequence().noteCount();
    w.escape();
    w.jobs.runAndDeliver();
    w.bench.tick();
    EXPECT_EQ (w.bench.processor().getMainSequence().noteCount(), notesBefore) << "Esc did not reach the removal";
    EXPECT_FALSE (w.statusText().startsWith ("Removing duplicate notes")) << w.statusText();
}
