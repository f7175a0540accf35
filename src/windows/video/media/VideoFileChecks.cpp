/*
 * Tells from the file system whether a file can be opened for reading, and from a path's text
 * alone which file and name it stands for.
 */
#include "windows/video/media/VideoFileChecks.h"

#include <sys/stat.h>
#include <unistd.h>

namespace glimmerkey::windows
{
bool isReadableRegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return false;
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes.
    if (::stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;
    return ::access (path.toRawUTF8(), R_OK) == 0;
}

juce::File videoFileAt (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::String videoFileName (const juce::String& path)
{
    // A missing separator gives -1, so the later of the two wins.
    const int slash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    return slash < 0 ? path : path.substring (slash + 1);
}
} // namespace glimmerkey::windows
