/*
 * Drives SketchAutosave with a hand-moved clock and checks when it writes, how it names files,
 * what it prunes and what survives a failed or killed write. The timed tests share a path: notes
 * are added, a first tick arms the interval, the clock moves on and a later tick writes, after
 * which the files are read back through the state parser. Saving and autosaving share a baseline
 * version in the commands, which decides whether the notes count as changed. With jobs.holding
 * set, a write waits for runAndDeliver, so a test can edit, cancel or destroy things in between.
 */
#include "SketchFixture.h"

#include "files/sketch/SketchAutosave.h"
#include "platform/AtomicFileWriter.h"
#include "processor/state/SavedStateParser.h"

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace glimmerkey;
using files::SketchAutosave;
using Step = platform::AtomicFileWriter::Step;

namespace
{
constexpr std::uint32_t minute = 60000;

/** The notes count of a sketch file, -1 when it is not a readable sketch. */
int sketchNoteCount (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // A file that cannot be read and one that cannot be parsed both give -1, so a check for "at
    // least 4 notes" also fails on a damaged file.
    if (! file.loadFileAsData (bytes))
        return -1;
    const auto xml = processor::state::parseStateDocument (bytes.getData(), (int) bytes.getSize());
    if (xml == nullptr)
        return -1;
    const auto* notes = xml->getChildByName ("Notes");
    return notes == nullptr ? 0 : notes->getNumChildElements();
}

juce::Array<juce::File> autosavesIn (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*-autosave-*.gk");
    // Directory order is not defined, so the sort makes index 0 the same file on every run.
    files.sort();
    return files;
}
} // namespace

// clock is declared before autosave because members are built in declaration order and the
// autosave's constructor takes it.
struct Autosave : testsupport::SketchFixture
{
    testsupport::SteppedClock clock;
    SketchAutosave autosave { commands, processor, prefs::Preferences::instance(), clock, host, "1f3a" };
    juce::File central() const { return prefs::Preferences::instance().autosavesFolder(); }

    /** Arms the interval and steps past it. */
    void tickAfterInterval()
    {
        // On a fresh autosave this tick only starts the interval. Without it the second tick would
        // be the arming one and nothing would be written.
        autosave.tick();
        clock.ms += 2 * minute;
        autosave.tick();
    }
};

TEST_F (Autosave, WaitsAFullIntervalFromTheFirstTickAndOnlyForChangedNotes)
{
    addNotes (2);
    autosave.tick(); // arms
    // 119999 of the 120000 ms counted from the arming tick. The one added below reaches the
    // interval exactly, and that already counts as elapsed.
    clock.ms += 2 * minute - 1;
    autosave.tick();
    EXPECT_TRUE (autosavesIn (central()).isEmpty());

    clock.ms += 1;
    autosave.tick();
    const auto written = autosavesIn (central());
    ASSERT_EQ (written.size(), 1);
    EXPECT_EQ (sketchNoteCount (written[0]), 2);
    EXPECT_TRUE (host.toasts[0].startsWith ("Autosaved "));
    // The autosave moves the baseline up to the notes it wrote but does not bind the sketch to its
    // file.
    EXPECT_EQ (commands.autosaveBaselineVersion(), main().version());
    EXPECT_EQ (commands.boundSketchPath(), "");
    EXPECT_EQ (processor.stateStore().revision.identity().revisionKind, "autosave");

    // Unchanged notes: nothing, however long it waits.
    clock.ms += 10 * minute;
    autosave.tick();
    EXPECT_EQ (autosavesIn (central()).size(), 1);

    // The interval is a setting; the clock may wrap.
    prefs::Preferences::instance().autosaveIntervalMin = 5;
    addNotes (1);
    // 60000 below the largest 32-bit value. Adding 4 minutes wraps to 179999, yet the unsigned
    // difference is still 240000, short of the 300000 needed; one more minute reaches it.
    clock.ms = 0xFFFFFFFFu - minute;
    autosave.tick(); // checked: the last check was more than 5 minutes ago
    EXPECT_EQ (host.toasts.size(), 2);
    clock.ms += 4 * minute; // wrapped past zero
    addNotes (1);
    autosave.tick();
    EXPECT_EQ (host.toasts.size(), 2);
    clock.ms += minute;
    autosave.tick();
    EXPECT_EQ (host.toasts.size(), 3);
}

TEST_F (Autosave, NothingForAnEmptySketchOrWhenSwitchedOff)
{
    tickAfterInterval();
    // The folder need not exist yet, so a missing folder passes as well as an empty one.
    EXPECT_FALSE (central().isDirectory() && ! autosavesIn (central()).isEmpty());

    prefs::Preferences::instance().autosaveEnabled = false;
    addNotes (1);
    clock.ms += 10 * minute;
    autosave.tick();
    EXPECT_TRUE (autosavesIn (central()).isEmpty());
}

TEST_F (Autosave, NamesFollowTheBindingOrTheInstance)
{
    // A binding wins over the instance name: the bound file's base name is used without the id,
    // after a timestamp suffix already on it is cut. An unbound sketch takes the instance name
    // without characters that do not belong in a file name (a/b:c becomes abc), or Untitled, and
    // then the id.
    const struct
    {
        const char* instance;
        const char* bound; ///< file name in the temporary folder, or empty
        const char* prefix;
    } cases[] = { { "Bass", "", "Bass-1f3a-autosave-" },
                  { "", "", "Untitled-1f3a-autosave-" },
                  { "Bass", "Song-autosave-20250101-101010.gk", "Song-autosave-" },
                  { "", "Mix-autosave-final.gk", "Mix-autosave-final-autosave-" },
                  { "a/b:c", "", "abc-1f3a-autosave-" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.prefix);
        central().deleteRecursively();
        {
            const std::lock_guard<std::recursive_mutex> lock (processor.stateStore().documentMutex);
            processor.stateStore().instanceName = c.instance;
            processor.stateStore().sketchFilePath = juce::String (c.bound).isEmpty() ? juce::String() : file (c.bound).getFullPathName();
        }
        addNotes (1);
        clock.ms += 2 * minute;
        // In the first round this tick arms and the one 2 minutes later writes. In later rounds
        // the interval has already passed, so this tick writes and the last one finds the notes
        // unchanged. Either way one file results.
        autosave.tick();
        autosave.tick();
        clock.ms += 2 * minute;
        autosave.tick();
        const auto written = autosavesIn (central());
        ASSERT_EQ (written.size(), 1);
        const auto name = written[0].getFileName();
        EXPECT_TRUE (name.startsWith (c.prefix)) << name;
        // The prefix, then YYYYMMDD-HHMMSS.gk
        const auto stamp = name.substring ((int) std::strlen (c.prefix));
        // 8 digits, a hyphen, 6 digits and ".gk" make 8 + 1 + 6 + 3 = 18.
        EXPECT_EQ (stamp.length(), 18) << name;
        EXPECT_TRUE (SketchAutosave::stripAutosaveSuffix ("X-autosave-" + stamp.dropLastCharacters (3)) == "X");
    }
}

TEST_F (Autosave, SuffixStrippingOnlyCutsATimestamp)
{
    // One suffix is cut from the end and earlier ones stay. A base that would become empty is left
    // whole. 2025010-1010101 has the right length of 15 but its hyphen one place early, so the
    // form counts and not just the length.
    const std::pair<const char*, const char*> cases[] = { { "Song-autosave-20250101-101010", "Song" },
                                                          { "Mix-autosave-final", "Mix-autosave-final" },
                                                          { "-autosave-20250101-101010", "-autosave-20250101-101010" },
                                                          { "A-autosave-x-autosave-20250101-101010", "A-autosave-x" },
                                                          { "B-autosave-2025010-1010101", "B-autosave-2025010-1010101" } };
    for (const auto& [base, expected] : cases)
    {
        SCOPED_TRACE (base);
        EXPECT_EQ (SketchAutosave::stripAutosaveSuffix (base), expected);
    }
}

TEST_F (Autosave, PruningKeepsTheNewestByModificationTime)
{
    const auto folder = temp / "prune";
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // Whole seconds: file times are set to the second.
    const juce::Time base ((juce::Time::currentTimeMillis() / 1000 - 3600) * 1000);
    // Names in the opposite order of their times: the times decide.
    for (int i = 0; i < 5; ++i)
    {
        // i = 0 gives day 5 with the oldest time, i = 4 day 1 with the newest. Keeping 3 leaves i
        // = 2, 3 and 4, that is days 3, 2 and 1; going by name would keep days 5, 4 and 3.
        const auto f = folder.getChildFile ("S-autosave-2025010" + juce::String (5 - i) + "-000000.gk");
        ASSERT_TRUE (f.replaceWithText ("x"));
        ASSERT_TRUE (f.setLastModificationTime (base + juce::RelativeTime::minutes (i)));
    }
    const auto other = folder.getChildFile ("Other-autosave-20250101-000000.gk");
    ASSERT_TRUE (other.replaceWithText ("x"));

    SketchAutosave::pruneAutosaves (folder, "S", 3);
    const auto left = folder.findChildFiles (juce::File::findFiles, false, "S-autosave-*.gk");
    ASSERT_EQ (left.size(), 3);
    for (const auto& f : left)
        EXPECT_GE (f.getLastModificationTime(), base + juce::RelativeTime::minutes (2)) << f.getFileName();
    EXPECT_TRUE (other.existsAsFile());
}

TEST_F (Autosave, NextToTheSketchOnlyWhileTheBoundFileExists)
{
    prefs::Preferences::instance().autosaveNextToSketch = true;
    const auto sketchFolder = temp / "songs";
    const auto sketch = sketchFolder.getChildFile ("Tune.gk");
    choosers.answers.push_back (sketch);
    ASSERT_TRUE (sketchFolder.createDirectory().wasOk());
    commands.saveSketchAs();
    ASSERT_TRUE (sketch.existsAsFile());

    addNotes (1);
    tickAfterInterval();
    EXPECT_EQ (autosavesIn (sketchFolder).size(), 1);

    // The binding still names Tune.gk, so the autosave keeps the Tune prefix while its place falls
    // back to the central folder.
    ASSERT_TRUE (sketch.deleteFile());
    addNotes (1);
    clock.ms += 2 * minute;
    autosave.tick();
    EXPECT_EQ (autosavesIn (central()).size(), 1);
    EXPECT_TRUE (autosavesIn (central())[0].getFileName().startsWith ("Tune-autosave-"));
}

/** A save or an autosave that fails, or a process killed at any step of one, leaves the last good
    sketch and the newest earlier autosave readable and whole. */
TEST_F (Autosave, NoFailureOrCrashAtAnyStepLosesTheLastGoodFiles)
{
    const auto sketch = file ("Good.gk");
    addNotes (3);
    choosers.answers.push_back (sketch);
    commands.saveSketchAs();
    addNotes (1);
    tickAfterInterval();
    ASSERT_EQ (autosavesIn (central()).size(), 1);
    const auto firstAutosave = autosavesIn (central())[0];
    ASSERT_EQ (sketchNoteCount (sketch), 3);
    ASSERT_EQ (sketchNoteCount (firstAutosave), 4);

    // The sketch stays at 3 notes because no save in the loop is let through, although the notes
    // in memory grow each round. A torn autosave would count as -1 and fail the check for 4.
    const auto checkLastGood = [&] {
        EXPECT_EQ (sketchNoteCount (sketch), 3);
        const auto all = autosavesIn (central());
        ASSERT_FALSE (all.isEmpty());
        for (const auto& f : all)
            EXPECT_GE (sketchNoteCount (f), 4) << f.getFileName();
        // No half-written temporary is left beside them either.
        EXPECT_EQ (sketch.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
    };

    for (const auto step : { Step::open, Step::write, Step::sync, Step::rename })
    {
        SCOPED_TRACE ((int) step);

        // A failing step (a full disk, a refused rename): both commands report failure.
        addNotes (1);
        // Returning false makes that step fail. The hook belongs to the class and not to one
        // writer, so it is cleared again before anything else is saved.
        platform::AtomicFileWriter::setStepHookForTesting ([step] (Step s) { return s != step; });
        commands.saveSketch();
        clock.ms += 2 * minute;
        // Taken after the save, so the comparison below speaks of the autosave alone: a failed one
        // shows no toast.
        const auto toastsBefore = host.toasts.size();
        autosave.tick();
        platform::AtomicFileWriter::setStepHookForTesting ({});
        EXPECT_EQ (host.toasts.size(), toastsBefore);
        EXPECT_TRUE (host.boxes[host.boxes.size() - 1].startsWith ("warning|Save Sketch|"));
        checkLastGood();

        // The process killed at that step: the new state block goes through the same writer in a
        // child process that ends at the step, as a crash would.
        juce::MemoryBlock block;
        processor.saveState (block);
        const auto targets = { sketch, central().getChildFile (firstAutosave.getFileName()) };
        for (const auto& target : targets)
        {
            // fork gives the child its own copy of memory, so the block is there to write and the
            // hook set in the child does not reach the parent.
            const pid_t child = ::fork();
            ASSERT_GE (child, 0);
            if (child == 0)
            {
                // _exit skips destructors and exit handlers, so the writer gets no chance to tidy
                // up. Status 0 means the step was reached; status 1 means the writer returned
                // without reaching it, which fails the check in the parent.
                platform::AtomicFileWriter::setStepHookForTesting ([step] (Step s) {
                    if (s == step)
                        ::_exit (0);
                    return true;
                });
                platform::AtomicFileWriter::writeBytes (target, block.getData(), block.getSize());
                ::_exit (1);
            }
            int status = 0;
            ASSERT_EQ (::waitpid (child, &status, 0), child);
            EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
        }
        // A crash leaves at most a hidden temporary, which no command lists or opens.
        for (const auto& f : sketch.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*"))
            f.deleteFile();
        for (const auto& f : central().findChildFiles (juce::File::findFiles, false, ".*"))
            f.deleteFile();
        // Runs after the clean-up because it expects no hidden file beside the sketch, and a
        // killed writer cannot remove its own.
        checkLastGood();
    }

    // After all that, the next autosave goes through and is the newest readable one.
    clock.ms += 2 * minute;
    autosave.tick();
    EXPECT_EQ (sketchNoteCount (autosave.lastWrittenFile()), main().noteCount());
}

TEST_F (Autosave, TheTimedAutosaveWritesAsAJobAndAnEditMadeMeanwhileWaitsForTheNext)
{
    addNotes (2);
    jobs.holding = true;
    tickAfterInterval();
    ASSERT_EQ (jobs.held.size(), 1u) << "the autosave was written on the message thread";
    EXPECT_TRUE (autosavesIn (central()).isEmpty());
    EXPECT_TRUE (commands.isSaving());
    // Taken before the edit. The baseline must end at this version and not at the current one, or
    // the edit would count as saved and the next interval would skip it.
    const auto versionWritten = main().version();

    addNotes (1, 90); // an edit while the file is written
    jobs.runAndDeliver();
    const auto written = autosavesIn (central());
    ASSERT_EQ (written.size(), 1);
    EXPECT_EQ (sketchNoteCount (written[0]), 2) << "the edit made during the write is in the file";
    EXPECT_EQ (autosave.lastWrittenFile(), written[0]);
    ASSERT_FALSE (host.toasts.isEmpty());
    EXPECT_TRUE (host.toasts[host.toasts.size() - 1].startsWith ("Autosaved ")) << host.toasts[host.toasts.size() - 1];
    EXPECT_EQ (commands.autosaveBaselineVersion(), versionWritten);

    // The edit is written by the next interval's autosave.
    clock.ms += 2 * minute;
    autosave.tick();
    ASSERT_EQ (jobs.held.size(), 1u);
    jobs.runAndDeliver();
    EXPECT_EQ (sketchNoteCount (autosave.lastWrittenFile()), 3);
}

TEST_F (Autosave, AnAutosaveCancelledOrEndingAfterItsWindowClosedTellsNothing)
{
    addNotes (2);
    jobs.holding = true;
    tickAfterInterval();
    ASSERT_NE (host.job, nullptr);
    host.job->cancel(); // Esc while it runs
    jobs.runAndDeliver();
    EXPECT_TRUE (autosavesIn (central()).isEmpty());
    EXPECT_EQ (autosave.lastWrittenFile(), juce::File());
    for (const auto& toast : host.toasts)
        EXPECT_FALSE (toast.startsWith ("Autosaved ")) << toast;

    // The autosave gone (its window closed) before its write ends: the end does nothing.
    auto gone = std::make_unique<SketchAutosave> (commands, processor, prefs::Preferences::instance(), clock, host, "2b4c");
    gone->tick();
    clock.ms += 2 * minute;
    gone->tick();
    ASSERT_EQ (jobs.held.size(), 1u);
    gone.reset();
    // The job outlives the autosave that queued it, so its end must not touch that object; the
    // file is completed but no toast follows.
    jobs.runAndDeliver();
    EXPECT_EQ (autosavesIn (central()).size(), 1) << "the file is still written whole";
    for (const auto& toast : host.toasts)
        EXPECT_FALSE (toast.startsWith ("Autosaved ")) << toast;
}
