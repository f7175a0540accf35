/*
 * Judges a path by the type stat reports; an empty path or a failed stat counts as not regular.
 */
#include "platform/RegularFile.h"

#include <sys/stat.h>

namespace glimmerkey::platform
{
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace glimmerkey::platform
