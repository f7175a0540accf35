// Save Sketch and Save Sketch As copy the state at once and write it as a job: the file is whole
// only once the job's result is taken, edits made meanwhile stay in the sketch and out of the file,
// and a cancel or a failure leaves the previous file byte for byte.
#include "SketchFixture.h"

#include "platform/AtomicFileWriter.h"

#include <memory>

using namespace glimmerkey;
using testsupport::SketchFixture;

namespace
{
const juce::String saveEllipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));

struct SketchSaveJobs : SketchFixture
{
    juce::MemoryBlock bytesOf (const juce::File& f) const
    {
        juce::MemoryBlock bytes;
        // A file that can't be read gives an empty block, which then differs from the bytes of any
        // saved sketch.
        f.loadFileAsData (bytes);
        return bytes;
    }

    /** The notes a sketch file holds, as a new processor restores them. */
    int notesIn (const juce::File& f) const
    {
        const auto bytes = bytesOf (f);
        // Restoring into a processor of its own leaves the sketch under test as it is.
        GlimmerkeyAudioProcessor reader;
        reader.setStateInformation (bytes.getData(), (int) bytes.getSize());
        return reader.getMainSequence().noteCount();
    }

    // Jobs are not held yet; each test switches holding on at the point where it needs a save to
    // stay unfinished.
    void SetUp() override { addNotes (3); }
};
} // namespace

TEST_F (SketchSaveJobs, TheFileIsWrittenByTheJobAndAnEditMadeMeanwhileStaysInTheSketchAndOutOfTheFile)
{
    const auto saved = file ("Tune.gk");
    jobs.holding = true;
    ASSERT_TRUE (commands.saveSketchAsFile (saved));
    ASSERT_EQ (jobs.held.size(), 1u) << "the state is written as a job";
    EXPECT_TRUE (commands.isSaving());
    EXPECT_FALSE (saved.exists()) << "written on the message thread";
    EXPECT_EQ (host.progress, juce::StringArray ("Saving Tune.gk" + saveEllipsis));
    ASSERT_NE (host.job, nullptr) << "the save shows a handle to cancel it through";
    // Taken before the edit below, so it is the version of the three notes that the save copied.
    const auto versionSaved = main().version();

    addNotes (1, 90); // an edit while the file is written
    jobs.runJobs();
    EXPECT_TRUE (saved.existsAsFile());
    // The job reports itself complete as soon as it has run, but the toast waits for the delivery.
    EXPECT_FLOAT_EQ (host.job->fraction(), 1.0f);
    EXPECT_TRUE (host.toasts.isEmpty()) << "\"Saved\" before the message thread took the result";
    jobs.deliver();

    EXPECT_FALSE (commands.isSaving());
    EXPECT_EQ (host.toasts, juce::StringArray ("Saved Tune.gk|2500"));
    EXPECT_EQ (host.progress[host.progress.size() - 1], "");
    EXPECT_EQ (notesIn (saved), 3) << "the edit made during the save is in the file";
    EXPECT_EQ (main().noteCount(), 4) << "the edit made during the save is lost";
    EXPECT_EQ (commands.boundSketchPath(), saved.getFullPathName());
    // Both the autosave baseline and the saved version go to the copied version, not the current
    // one. Using main().version() here would mark the fourth note as saved although the file holds
    // only three.
    EXPECT_EQ (commands.autosaveBaselineVersion(), versionSaved);
    EXPECT_EQ (processor.stateStore().revision.savedNotesVersion(), versionSaved) << "the edit counts as saved";
    EXPECT_FALSE (processor.stateStore().revision.isRevisionPending());

    // The next save carries the edit.
    commands.saveSketch();
    jobs.runAndDeliver();
    EXPECT_EQ (notesIn (saved), 4);
    // A plain save to the bound file reports through a banner with the note count, where the Save
    // As above used a toast.
    EXPECT_EQ (host.banners.size(), 1);
    EXPECT_TRUE (host.banners[0].startsWith ("Saved Tune.gk  (4 notes)")) << host.banners[0];
}

TEST_F (SketchSaveJobs, ACancelledOrFailedSaveLeavesThePreviousFileByteForByte)
{
    enum class End
    {
        cancelBeforeTheJob,
        cancelAsTheFileIsWritten,
        diskFull
    };
    const struct
    {
        End end;
        bool saveAs;
        const char* name;
    } cases[] = {
        { End::cancelBeforeTheJob, false, "Save, cancelled before its job ran" },
        { End::cancelAsTheFileIsWritten, false, "Save, cancelled while the file is written" },
        { End::cancelBeforeTheJob, true, "Save As over another file, cancelled" },
        { End::diskFull, false, "Save, the disk full" },
        { End::diskFull, true, "Save As, the disk full" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        jobs.holding = false;
        const auto older = file ("Older.gk"), other = file ("Other.gk");
        // With jobs not held, each save is finished before the next begins. The order matters:
        // Older is saved last, so the commands are bound to it and a plain save goes there.
        ASSERT_TRUE (commands.saveSketchAsFile (other));
        ASSERT_TRUE (commands.saveSketchAsFile (older));
        // Drops the toasts of the two saves above, which would otherwise fail the check that none
        // is shown.
        host = {};
        const auto before = bytesOf (c.saveAs ? other : older);
        // Makes the sketch differ from both files, so a write that slipped through would change
        // the bytes, and leaves an edit that must still count as unsaved at the end.
        addNotes (1, 100);

        jobs.holding = true;
        if (c.saveAs)
            commands.saveSketchAsFile (other);
        else
            commands.saveSketch();
        ASSERT_EQ (jobs.held.size(), 1u);
        ASSERT_NE (host.job, nullptr);
        if (c.end == End::cancelBeforeTheJob)
            host.job->cancel();
        // The hook holds its own share of the handle. Returning false makes the write step fail,
        // which plays the full disk; the cancelling case returns true, so the write itself
        // succeeds and only the cancel can stop the save.
        platform::AtomicFileWriter::setStepHookForTesting ([&c, job = host.job] (platform::AtomicFileWriter::Step step) {
            if (c.end == End::cancelAsTheFileIsWritten && step == platform::AtomicFileWriter::Step::write)
                job->cancel(); // the job looks again after the first piece
            return ! (c.end == End::diskFull && step == platform::AtomicFileWriter::Step::write);
        });
        jobs.runAndDeliver();
        // The hook is shared by all writers and refers to this loop's case, so it must be gone
        // before the next case saves its files. Keep fatal assertions out of the lines between
        // setting and clearing it, since an early return would leave it in place.
        platform::AtomicFileWriter::setStepHookForTesting ({});

        EXPECT_EQ (bytesOf (c.saveAs ? other : older), before);
        EXPECT_FALSE (commands.isSaving());
        EXPECT_TRUE (host.toasts.isEmpty()) << host.toasts.joinIntoString (";");
        // Holds for Save As too: choosing Other.gk binds to it only when the save succeeds.
        EXPECT_EQ (commands.boundSketchPath(), older.getFullPathName()) << "the binding stays";
        EXPECT_FALSE (processor.stateStore().revision.isRevisionPending());
        EXPECT_NE (processor.stateStore().revision.savedNotesVersion(), main().version()) << "an unsaved edit counts as saved";
        // A full disk is a failure and gets a warning box; a cancel was asked for and gets only
        // the quiet cancelled message.
        if (c.end == End::diskFull)
        {
            EXPECT_EQ (host.boxes.size(), 1);
            EXPECT_TRUE (host.cancels.isEmpty());
        }
        else
        {
            EXPECT_TRUE (host.boxes.isEmpty()) << host.boxes.joinIntoString (";");
            // The message names the file the save was aimed at, not the bound one, so a cancelled
            // Save As speaks of Other.gk.
            EXPECT_EQ (host.cancels, juce::StringArray ("Save cancelled  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  "
                                                        + (c.saveAs ? "Other.gk" : "Older.gk") + " is unchanged"));
        }
        older.deleteFile();
        other.deleteFile();
    }
}

TEST_F (SketchSaveJobs, ASaveOrAnAutosaveWhileASaveRunsWaitsForIt)
{
    const auto saved = file ("Tune.gk");
    jobs.holding = true;
    ASSERT_TRUE (commands.saveSketchAsFile (saved));
    EXPECT_FALSE (commands.saveSketchAsFile (file ("Second.gk")));
    commands.saveSketch();
    commands.saveSketchAs();
    EXPECT_EQ (jobs.held.size(), 1u);
    EXPECT_TRUE (choosers.asked.empty()) << "a chooser opened while the save runs";
    // One toast for each of the three refused calls above.
    EXPECT_EQ (host.toasts.size(), 3);
    EXPECT_TRUE (host.toasts[0].startsWith ("Still saving Tune.gk")) << host.toasts[0];

    jobs.runAndDeliver();
    EXPECT_TRUE (saved.existsAsFile());
    // The refused save is dropped, not queued: running the held job writes only Tune.gk.
    EXPECT_FALSE (file ("Second.gk").exists());
    EXPECT_EQ (commands.boundSketchPath(), saved.getFullPathName());
}

TEST_F (SketchSaveJobs, CommandsGoneWhileTheirSaveRunsLeaveNoRevisionPending)
{
    const auto saved = file ("Tune.gk");
    jobs.holding = true;
    {
        // Commands in an inner scope, so that they are destroyed while their save job is still
        // held.
        files::SketchFileCommands owned (processor, prefs::Preferences::instance(), choosers, host, jobs);
        ASSERT_TRUE (owned.saveSketchAsFile (saved));
        EXPECT_TRUE (processor.stateStore().revision.isRevisionPending());
    }
    // Checked before the job runs: the destructor itself settles the revision and doesn't wait for
    // a result that nobody will take.
    EXPECT_FALSE (processor.stateStore().revision.isRevisionPending());
    jobs.runAndDeliver();
    EXPECT_FALSE (saved.exists()) << "the save of a window that closed went on";
}
