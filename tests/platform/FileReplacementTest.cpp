// Putting a finished file in place through a temporary sibling, and what a full disk leaves.
#include "platform/AtomicFileWriter.h"
#include "platform/CheckedFileOutput.h"
#include "platform/FileReplacement.h"
#include "support/AllocationCounter.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using glimmerkey::platform::temporarySiblingName;
using glimmerkey::platform::writeFileViaTemp;

TEST (FileReplacement, ReplacesOrCreatesTheTargetAndLeavesNoTemporaryFile)
{
    glimmerkey::test::TempFolder tmp;
    const auto source = tmp / "new.txt";
    ASSERT_TRUE (source.replaceWithText ("new content"));

    const auto existing = tmp / "report.txt";
    ASSERT_TRUE (existing.replaceWithText ("old"));
    EXPECT_TRUE (writeFileViaTemp (source, existing));
    EXPECT_EQ (existing.loadFileAsString(), "new content");
    EXPECT_TRUE (source.existsAsFile()); // the source is copied, not moved

    const auto inNewFolder = tmp.get().getChildFile ("a/b/report.txt");
    EXPECT_TRUE (writeFileViaTemp (source, inNewFolder));
    EXPECT_EQ (inNewFolder.loadFileAsString(), "new content");

    juce::Array<juce::File> left;
    tmp.get().findChildFiles (left, juce::File::findFiles, true, "*.tmp-*");
    EXPECT_TRUE (left.isEmpty());
    EXPECT_EQ (temporarySiblingName (existing, "0123"), "report.txt.tmp-0123");
}

TEST (FileReplacement, FailsWithoutHarmWhenItCannotReplace)
{
    glimmerkey::test::TempFolder tmp;
    const auto target = tmp / "kept.txt";
    ASSERT_TRUE (target.replaceWithText ("kept"));

    // A missing source.
    EXPECT_FALSE (writeFileViaTemp (tmp / "missing.txt", target));
    EXPECT_EQ (target.loadFileAsString(), "kept");

    // A read-only target.
    const auto source = tmp / "src.txt";
    ASSERT_TRUE (source.replaceWithText ("new"));
    ASSERT_TRUE (target.setReadOnly (true));
    EXPECT_FALSE (writeFileViaTemp (source, target));
    target.setReadOnly (false);
    EXPECT_EQ (target.loadFileAsString(), "kept");

    // A file where the folder should be.
    const auto blocker = tmp / "blocker";
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (writeFileViaTemp (source, blocker.getChildFile ("t.txt")));

    juce::Array<juce::File> left;
    tmp.get().findChildFiles (left, juce::File::findFiles, true, "*.tmp-*");
    EXPECT_TRUE (left.isEmpty());
}

// The library's copy and its buffered file stream report a whole file when the disk fills while
// their last bytes are written. Every way the program puts a file in place keeps the one that was
// there instead, and says why.
TEST (FileReplacement, AFullDiskFailsEveryWriterAndKeepsTheFileThatWasThere)
{
    glimmerkey::test::TempFolder tmp;
    const juce::String old ("the file that was there");
    const juce::MemoryBlock big (3 << 20, true);
    const auto source = tmp / "render.wav";
    ASSERT_TRUE (source.replaceWithData (big.getData(), big.getSize()));

    struct Writer
    {
        const char* name;
        rlim_t room;
        std::function<bool (const juce::File& target, juce::String& problem)> write;
    };
    const juce::String settings = juce::String::repeatedString ("{\"key\": 1},\n", 400);
    const Writer writers[] = {
        { "a copy through a temporary sibling", 1 << 20, [&] (const juce::File& target, juce::String& problem) { return writeFileViaTemp (source, target, &problem); } },
        { "a whole file through a hidden temporary", 1 << 20, [&] (const juce::File& target, juce::String& problem) {
              return glimmerkey::platform::AtomicFileWriter::writeBytes (target, big.getData(), big.getSize(), &problem);
          } },
        // Small enough to wait in the stream's buffer until its last flush.
        { "a settings file through a hidden temporary", 512, [&] (const juce::File& target, juce::String& problem) {
              return glimmerkey::platform::AtomicFileWriter::writeText (target, settings, &problem);
          } },
        { "a copy", 1 << 20, [&] (const juce::File& target, juce::String& problem) {
              // Into a file of its own: a copy has no file to keep, only a cut one to leave out.
              glimmerkey::platform::CheckedFileOutput::Outcome outcome;
              const auto copy = target.getSiblingFile ("copy.wav");
              const bool ok = glimmerkey::platform::CheckedFileOutput::copyFile (source, copy, &outcome);
              problem = outcome.describe();
              return ok || copy.exists();
          } },
    };
    for (const auto& w : writers)
    {
        SCOPED_TRACE (w.name);
        const auto target = tmp / "take.wav";
        ASSERT_TRUE (target.replaceWithText (old));
        juce::String problem;
        bool written = true;
        {
            const glimmerkey::test::FileSizeLimit fullDisk (w.room);
            written = w.write (target, problem);
        }
        EXPECT_FALSE (written);
        EXPECT_TRUE (problem.isNotEmpty());
        EXPECT_EQ (target.loadFileAsString(), old);
        EXPECT_EQ (tmp.get().getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 2) << "no part-written file beside it";
        EXPECT_EQ (tmp.get().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "no hidden temporary left";
    }

    // A log line the disk has no room for is known to be lost; one that fits is written.
    const auto log = tmp / "log.txt";
    ASSERT_TRUE (log.replaceWithData (big.getData(), (1 << 20) - 4));
    {
        const glimmerkey::test::FileSizeLimit fullDisk (1 << 20);
        EXPECT_TRUE (glimmerkey::platform::CheckedFileOutput::appendText (log, "ok\n"));
        EXPECT_FALSE (glimmerkey::platform::CheckedFileOutput::appendText (log, "no room\n"));
    }
}

// Near the end of the address space the stream's own buffer may not be had. Every way of writing
// through it then fails, says why and leaves the file that was there as it was, instead of
// writing through a null buffer.
TEST (FileReplacement, NoMemoryForTheBufferFailsEveryWriterAndKeepsTheFileThatWasThere)
{
    using glimmerkey::platform::CheckedFileOutput;
    glimmerkey::test::TempFolder tmp;
    const juce::String old ("the file that was there");
    const auto source = tmp / "source.txt";
    ASSERT_TRUE (source.replaceWithText ("what a copy carries"));

    struct Writer
    {
        const char* name;
        std::function<bool (const juce::File& target, juce::String& problem)> write;
        bool saysWhy = true;
    };
    const Writer writers[] = {
        { "a stream", [] (const juce::File& target, juce::String& problem) {
              CheckedFileOutput out (target);
              const bool wrote = out.write ("new", 3);
              const bool finished = out.finish();
              problem = out.outcome()->describe();
              return wrote || finished;
          } },
        // A log's line answers only whether it was written.
        { "an appended line", [] (const juce::File& target, juce::String&) { return CheckedFileOutput::appendText (target, "a line\n"); },
          false },
        { "a copy", [&source] (const juce::File& target, juce::String& problem) {
              CheckedFileOutput::Outcome outcome;
              const auto copy = target.getSiblingFile ("copy.txt");
              const bool ok = CheckedFileOutput::copyFile (source, copy, &outcome);
              problem = outcome.describe();
              return ok || copy.exists();
          } },
    };
    for (const auto& w : writers)
    {
        SCOPED_TRACE (w.name);
        const auto target = tmp / "take.txt";
        ASSERT_TRUE (target.replaceWithText (old));
        juce::String problem;
        bool written = true;
        {
            const glimmerkey::testsupport::FailingLargeAllocations noMemory (1 << 16);
            written = w.write (target, problem);
        }
        EXPECT_FALSE (written);
        if (w.saysWhy)
            EXPECT_TRUE (problem.contains ("memory")) << problem;
        EXPECT_EQ (target.loadFileAsString(), old);
    }
}
