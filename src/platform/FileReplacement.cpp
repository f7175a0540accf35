#include "platform/FileReplacement.h"

#include <cstdio>

namespace glimmerkey::platform
{
juce::String temporarySiblingName (const juce::File& target, const juce::String& hex32)
{
    return target.getFileName() + ".tmp-" + hex32;
}

bool writeFileViaTemp (const juce::File& source, const juce::File& target)
{
    auto folder = target.getParentDirectory();
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        folder.createDirectory();
    if (! folder.isDirectory())
        return false;

    const auto temp = folder.getChildFile (temporarySiblingName (target, juce::Uuid().toString()));
    temp.deleteFile();

    auto fail = [&temp] {
        temp.deleteFile();
        return false;
    };

    if (source != temp)
    {
        if (! source.existsAsFile())
            return fail();
        temp.deleteFile();
        if (! source.copyFileTo (temp))
            return fail();
    }

    if (temp == target)
        return true;
    if (target.exists())
    {
        // rename() would replace a read-only file in a writable folder: refuse as the system's
        // file replacement does.
        if (! target.hasWriteAccess())
            return fail();
        if (std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            return fail();
        return true;
    }
    return temp.moveFileTo (target) ? true : fail();
}
} // namespace glimmerkey::platform
