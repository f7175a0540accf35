#include "platform/AtomicFileWriter.h"

#include "platform/CheckedFileOutput.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

namespace glimmerkey::platform
{
namespace
{
std::function<bool (AtomicFileWriter::Step)>& stepHook()
{
    static std::function<bool (AtomicFileWriter::Step)> hook;
    return hook;
}

bool stepAllowed (AtomicFileWriter::Step step)
{
    const auto& hook = stepHook();
    return ! hook || hook (step);
}

/** fsync of a folder, through a descriptor of our own. */
bool syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync (fd) == 0;
    ::close (fd);
    return ok;
}
} // namespace

void AtomicFileWriter::setStepHookForTesting (std::function<bool (Step)> hook)
{
    stepHook() = std::move (hook);
}

bool AtomicFileWriter::writeText (const juce::File& target, const juce::String& text, juce::String* problem)
{
    const auto utf8 = text.toRawUTF8();
    return writeBytes (target, utf8, std::strlen (utf8), problem);
}

bool AtomicFileWriter::writeBytes (const juce::File& target, const void* data, size_t numBytes, juce::String* problem)
{
    return writeBytes (target, data, numBytes, problem, {});
}

namespace
{
/** One write through a temporary file: `fill` writes the data into the file's stream, and on
    failure says why in `why`; `keepGoing`, when given, hears 1 once the data is on the disk. */
bool writeThroughTemporary (const juce::File& target, juce::String* problem,
                            const std::function<bool (CheckedFileOutput& out, juce::String& why)>& fill,
                            const std::function<bool (double written)>& keepGoing)
{
    const auto failed = [problem] (const juce::String& why) {
        if (problem != nullptr)
            *problem = why;
        return false;
    };
    if (! target.getParentDirectory().createDirectory().wasOk())
        return failed ("its folder could not be made");

    // TemporaryFile places the temporary beside the target, so the final rename stays on one
    // file system and is atomic; it deletes the temporary on every early return.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    {
        if (! stepAllowed (AtomicFileWriter::Step::open))
            return failed ("the file could not be made");
        // Every write and the flush of the tail are checked: a full disk fails the write here
        // instead of leaving a cut file to be renamed over a whole one.
        CheckedFileOutput out (temp.getFile());
        if (! out.openedOk())
            return failed (out.outcome()->describe());
        if (! stepAllowed (AtomicFileWriter::Step::write))
            return failed ("the disk is full");
        juce::String why;
        if (! fill (out, why))
            return failed (why);
        if (! stepAllowed (AtomicFileWriter::Step::sync))
            return failed ("the file could not be written to the disk");
        if (! out.finish())
            return failed (out.outcome()->describe());
    }
    if (keepGoing && ! keepGoing (1.0))
        return failed ("the save was cancelled");
    if (! stepAllowed (AtomicFileWriter::Step::rename) || ! temp.overwriteTargetFileWithTemporary())
        return failed ("the file could not take the old one's place");
    // The rename itself lives in the folder; losing it on a power cut would bring the old file
    // back, which is safe, so a failure here does not fail the write.
    syncFolder (target.getParentDirectory());
    return true;
}
} // namespace

bool AtomicFileWriter::writeBytes (const juce::File& target, const void* data, size_t numBytes, juce::String* problem,
                                   const std::function<bool (double written)>& keepGoing)
{
    const auto fill = [&] (CheckedFileOutput& out, juce::String& why) {
        // Pieces of 4 MB let a job tell how far it got and stop within a moment.
        constexpr size_t pieceBytes = (size_t) 4 << 20;
        const auto* bytes = static_cast<const char*> (data);
        for (size_t done = 0; done < numBytes;)
        {
            const auto piece = keepGoing ? std::min (pieceBytes, numBytes - done) : numBytes;
            if (! out.write (bytes + done, piece))
            {
                why = out.outcome()->describe();
                return false;
            }
            done += piece;
            // The last piece's fraction waits for the flush: 1 means only the rename is left.
            if (keepGoing && ! keepGoing (0.95 * (double) done / (double) numBytes))
            {
                why = "the save was cancelled";
                return false;
            }
        }
        return true;
    };
    return writeThroughTemporary (target, problem, fill, keepGoing);
}

bool AtomicFileWriter::writeStream (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
                                    juce::String* problem)
{
    const auto fill = [&write] (CheckedFileOutput& out, juce::String& why) {
        if (write (out) && out.isOk())
            return true;
        why = out.isOk() ? juce::String ("the data could not be made") : out.outcome()->describe();
        return false;
    };
    return writeThroughTemporary (target, problem, fill, {});
}
} // namespace glimmerkey::platform
