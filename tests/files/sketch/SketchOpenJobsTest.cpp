// Open Sketch reads its file, and later the state the dialog's answer takes, as jobs: nothing of
// the open sketch changes until a result is taken on the message thread, only the latest open's
// result is taken, and none once the commands are gone.
#include "SketchFixture.h"

#include <memory>

using namespace glimmerkey;
using testsupport::SketchFixture;

namespace
{
// Spelled as UTF-8 bytes because a juce::String made from a plain char literal expects ASCII.
const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));

struct SketchOpenJobs : SketchFixture
{
    /** A sketch file of `count` notes from `firstPitch`, the open sketch left as it was. */
    juce::File sketchOf (const juce::String& name, int count, int firstPitch)
    {
        // A processor of its own writes the file, so neither the notes nor the undo steps of
        // main() are touched.
        GlimmerkeyAudioProcessor writer;
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = firstPitch + i;
            n.startBeat = i;
            writer.getMainSequence().addNote (n);
        }
        juce::MemoryBlock state;
        writer.getStateInformation (state);
        const auto f = file (name);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a file can't do.
        EXPECT_TRUE (f.replaceWithData (state.getData(), state.getSize()));
        return f;
    }

    /** Runs the jobs and hands their results over until none is left. */
    void finishAll()
    {
        // Delivering one result may queue the next job, as the read does with the state, so a
        // single pass is not enough. The limit of ten makes an endless chain show up as jobs still
        // held instead of a test that hangs.
        for (int round = 0; round < 10 && ! jobs.held.empty(); ++round)
            jobs.runAndDeliver();
    }

    void SetUp() override
    {
        // Pitch 40 marks the open sketch's own note; the files use pitches from 70 and 80, so a
        // test can tell whose notes it sees.
        addNotes (1, 40);
        jobs.holding = true;
        host.answer = { 1, false, false };
    }
};
} // namespace

TEST_F (SketchOpenJobs, TheReadAndTheStateRunAsJobsAndOnlyTheMessageThreadChangesTheSketch)
{
    const auto tune = sketchOf ("Tune.gk", 2, 70);

    commands.openSketchFile (tune);
    ASSERT_EQ (jobs.held.size(), 1u) << "the file is read as a job";
    EXPECT_EQ (host.dialogs, 0) << "the dialog waits for the read";
    EXPECT_TRUE (commands.isOpening());
    EXPECT_EQ (host.progress, juce::StringArray ("Reading Tune.gk" + ellipsis));

    jobs.runJobs();
    EXPECT_EQ (host.dialogs, 0) << "the read's result is taken on the message thread, not by the job";
    jobs.deliver();
    EXPECT_EQ (host.dialogs, 1);
    // The dialog gets the name without its extension, while the progress text keeps "Tune.gk".
    EXPECT_EQ (host.dialogName, "Tune");

    // The dialog answered "Everything": the state is read as a job too, and the sketch stays as
    // it is (edits made meanwhile included) until its result is taken.
    ASSERT_EQ (jobs.held.size(), 1u) << "the chosen state is read as a job";
    // The empty entry in the middle is the read's progress being cleared before the opening text
    // is shown.
    EXPECT_EQ (host.progress, juce::StringArray ("Reading Tune.gk" + ellipsis, juce::String(), "Opening Tune.gk" + ellipsis));
    // Takes the open sketch from one note to two while the state job is still held.
    addNotes (1, 41);
    jobs.runJobs();
    EXPECT_EQ (main().noteCount(), 2) << "the job changed the open sketch";
    EXPECT_EQ (host.repaints, 0);
    EXPECT_EQ (commands.boundSketchPath(), "");

    jobs.deliver();
    EXPECT_FALSE (commands.isOpening());
    EXPECT_EQ (host.progress[host.progress.size() - 1], "");
    ASSERT_EQ (main().noteCount(), 2);
    // The count is 2 before and after the open, once from pitches 40 and 41 and once from the
    // file, so only the pitch proves that the notes were replaced.
    EXPECT_EQ (main().copyNotes().front().noteNumber, 70);
    EXPECT_EQ (commands.boundSketchPath(), tune.getFullPathName());
    // A sketch just opened has no unsaved edits: its saved version is the current one, even though
    // an edit was made while it was loading.
    EXPECT_EQ (processor.stateStore().revision.savedNotesVersion(), main().version());
    EXPECT_EQ (host.repaints, 1);
}

TEST_F (SketchOpenJobs, AResultALaterOpenOvertookOrThatOutlivedTheCommandsIsDropped)
{
    const auto first = sketchOf ("First.gk", 2, 70);
    const auto second = sketchOf ("Second.gk", 3, 80);

    enum class Stage
    {
        reading,
        opening
    };
    enum class Then
    {
        openAnother,
        commandsGone
    };
    // Both stages are paired with both endings, since a result can be dropped after the read as
    // well as after the state.
    const struct
    {
        Stage stage;
        Then then;
        const char* name;
    } cases[] = {
        { Stage::reading, Then::openAnother, "second open while the first file is read" },
        { Stage::opening, Then::openAnother, "second open while the first answer's state is read" },
        { Stage::reading, Then::commandsGone, "commands gone while the file is read" },
        { Stage::opening, Then::commandsGone, "commands gone while the answer's state is read" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        main().clearNotes();
        addNotes (1, 40);
        // Wipes the counts of the case before, and the answer with them, so the answer has to be
        // set again.
        host = {};
        host.answer = { 1, false, false };
        // Held by pointer so that a case can destroy the commands halfway; the fixture's own
        // commands take no part here.
        auto owned = std::make_unique<files::SketchFileCommands> (processor, prefs::Preferences::instance(), choosers, host, jobs);

        owned->openSketchFile (first);
        if (c.stage == Stage::opening)
            jobs.runAndDeliver(); // the dialog answered, the first file's state being read
        // One job is held at either stage: the read itself, or the state job that the dialog's
        // answer queued during the delivery.
        ASSERT_EQ (jobs.held.size(), 1u);

        if (c.then == Then::openAnother)
        {
            owned->openSketchFile (second);
            finishAll();
            // At the opening stage the first file had already shown its dialog, so the second
            // makes 2. At the reading stage the first read is dropped before its dialog, which
            // leaves 1.
            EXPECT_EQ (host.dialogs, c.stage == Stage::opening ? 2 : 1) << "a dialog for an overtaken read";
            EXPECT_EQ (host.repaints, 1) << "the overtaken open was applied too";
            // Three notes can only be the second file's: the first holds two and the open sketch
            // had one.
            EXPECT_EQ (main().noteCount(), 3);
            EXPECT_EQ (owned->boundSketchPath(), second.getFullPathName());
            EXPECT_FALSE (owned->isOpening());
            EXPECT_EQ (host.progress[host.progress.size() - 1], "");
        }
        else
        {
            // Already 1 at the opening stage and 0 at the reading stage, so the check is that it
            // doesn't grow.
            const int dialogs = host.dialogs;
            owned.reset();
            // The held jobs outlive the commands and still run; their results must find nobody to
            // act for.
            finishAll();
            EXPECT_EQ (host.dialogs, dialogs);
            EXPECT_EQ (host.repaints, 0);
            EXPECT_EQ (main().noteCount(), 1);
        }
        EXPECT_TRUE (jobs.held.empty());
    }
}

TEST_F (SketchOpenJobs, ABrokenFileIsToldWhenItsReadEndsAndChangesNothing)
{
    const auto whole = sketchOf ("Whole.gk", 2, 70);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (whole.loadFileAsData (bytes));
    const auto broken = file ("Broken.gk");
    // Half of a real sketch, so the file begins as a valid one and fails only because its end is
    // gone.
    ASSERT_TRUE (broken.replaceWithData (bytes.getData(), bytes.getSize() / 2));
    const int undoBefore = main().undoDepth();

    commands.openSketchFile (broken);
    EXPECT_TRUE (host.boxes.isEmpty()) << "told before the read ended";
    jobs.runJobs();
    EXPECT_TRUE (host.boxes.isEmpty());
    jobs.deliver();

    ASSERT_EQ (host.boxes.size(), 1);
    EXPECT_TRUE (host.boxes[0].startsWith ("warning|Open Sketch|Could not open Broken.gk. The sketch is damaged")) << host.boxes[0];
    // A failed read stops before the dialog and before the plugin view is hidden, so there is
    // nothing to restore.
    EXPECT_EQ (host.dialogs, 0);
    EXPECT_EQ (host.hides, 0);
    EXPECT_TRUE (jobs.held.empty());
    EXPECT_FALSE (commands.isOpening());
    EXPECT_EQ (host.progress, juce::StringArray ("Reading Broken.gk" + ellipsis, juce::String()));
    EXPECT_EQ (main().noteCount(), 1);
    EXPECT_EQ (main().undoDepth(), undoBefore);
    EXPECT_EQ (commands.boundSketchPath(), "");
}
