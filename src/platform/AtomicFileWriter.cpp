#include "platform/AtomicFileWriter.h"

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

/** fsync through a descriptor of our own: juce::FileOutputStream does not expose its own. */
bool syncToDisk (const juce::File& fileOrFolder, bool isFolder)
{
    const int fd = ::open (fileOrFolder.getFullPathName().toRawUTF8(), isFolder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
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

bool AtomicFileWriter::writeText (const juce::File& target, const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return writeBytes (target, utf8, std::strlen (utf8));
}

bool AtomicFileWriter::writeBytes (const juce::File& target, const void* data, size_t numBytes)
{
    if (! target.getParentDirectory().createDirectory().wasOk())
        return false;

    // TemporaryFile places the temporary beside the target, so the final rename stays on one
    // file system and is atomic; it deletes the temporary on every early return.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    {
        if (! stepAllowed (Step::open))
            return false;
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return false;
        if (! stepAllowed (Step::write))
            return false;
        if (numBytes > 0 && ! out.write (data, numBytes))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    if (! stepAllowed (Step::sync) || ! syncToDisk (temp.getFile(), false))
        return false;
    if (! stepAllowed (Step::rename) || ! temp.overwriteTargetFileWithTemporary())
        return false;
    // The rename itself lives in the folder; losing it on a power cut would bring the old file
    // back, which is safe, so a failure here does not fail the write.
    syncToDisk (target.getParentDirectory(), true);
    return true;
}
} // namespace glimmerkey::platform
