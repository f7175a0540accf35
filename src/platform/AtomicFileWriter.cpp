#include "platform/AtomicFileWriter.h"

namespace glimmerkey::platform
{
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
    // file system and is atomic.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return false;
        if (numBytes > 0 && ! out.write (data, numBytes))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}
} // namespace glimmerkey::platform
