#include "platform/FileReplacement.h"

#include "platform/CheckedFileOutput.h"

#include <cstdio>
#include <sys/stat.h>

namespace glimmerkey::platform
{
namespace
{
/** A file whose write bits are all off is read-only to every user, root included (access()
    would let root through). */
bool isReadOnly (const juce::File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0
        && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ! file.hasWriteAccess();
}
} // namespace

bool moveOver (const juce::File& finished, const juce::File& target)
{
    if (target.exists() && isReadOnly (target))
        return false;
    return std::rename (finished.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

juce::String temporarySiblingName (const juce::File& target, const juce::String& hex32)
{
    return target.getFileName() + ".tmp-" + hex32;
}

bool writeFileViaTemp (const juce::File& source, const juce::File& target, juce::String* problem)
{
    const auto refuse = [problem] (const juce::String& why) {
        if (problem != nullptr)
            *problem = why;
        return false;
    };
    auto folder = target.getParentDirectory();
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        folder.createDirectory();
    if (! folder.isDirectory())
        return refuse ("the folder could not be made");

    const auto temp = folder.getChildFile (temporarySiblingName (target, juce::Uuid().toString()));
    temp.deleteFile();

    auto fail = [&temp, &refuse] (const juce::String& why) {
        temp.deleteFile();
        return refuse (why);
    };

    if (source != temp)
    {
        if (! source.existsAsFile())
            return fail ("the file to copy is gone");
        // Copied through a stream whose every write is checked: the library's copy reports
        // success when the disk fills while its last bytes are written.
        CheckedFileOutput::Outcome outcome;
        if (! CheckedFileOutput::copyFile (source, temp, &outcome))
            return fail (outcome.describe());
    }

    if (temp == target)
        return true;
    if (target.exists())
    {
        // rename() would replace a read-only file in a writable folder: refuse as the system's
        // file replacement does.
        if (isReadOnly (target))
            return fail ("the file there is read-only");
        if (std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            return fail ("the file there could not be replaced");
        return true;
    }
    return temp.moveFileTo (target) ? true : fail ("the file could not be put in place");
}
} // namespace glimmerkey::platform
