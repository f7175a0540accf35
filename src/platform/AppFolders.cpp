/*
 * Resolves each folder from the override root when one is set, otherwise from JUCE's special
 * locations, and creates it on the way out. The override is the only shared state, and callers
 * work on a copy taken under its mutex. When a folder cannot be made, ensureFolder turns to
 * temporary(), which therefore must not call ensureFolder itself, or a failure could recurse
 * without end.
 */
#include "platform/AppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace glimmerkey::platform
{
namespace
{
const char* const productFolderName = "Glimmerkey";

// A function-local static is built on first use, so static initialisers in other files can already
// ask for folders.
std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

juce::File& overrideRoot()
{
    static juce::File root;
    return root;
}

juce::File currentOverride()
{
    std::lock_guard<std::mutex> lock (overrideMutex());
    return overrideRoot();
}
} // namespace

juce::File AppFolders::ensureFolder (const juce::File& folder, const juce::String& fallbackName)
{
    if (folder.isDirectory())
        return folder;

    const auto result = folder.createDirectory();
    if (result.wasOk() && folder.isDirectory())
        return folder;

    auto fallback = temporary().getChildFile (productFolderName).getChildFile (fallbackName);
    juce::Logger::writeToLog ("Glimmerkey: cannot create folder " + folder.getFullPathName() + " ("
                              + result.getErrorMessage() + "); using " + fallback.getFullPathName());
    fallback.createDirectory();
    return fallback;
}

juce::File AppFolders::userData()
{
    const auto root = currentOverride();
    // With the root at /t this gives /t/config/Glimmerkey.
    const auto folder = root != juce::File()
                            ? root.getChildFile ("config").getChildFile (productFolderName)
                            : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                  .getChildFile (productFolderName);
    return ensureFolder (folder, "config");
}

juce::File AppFolders::documents()
{
    const auto root = currentOverride();
    const auto folder = root != juce::File()
                            ? root.getChildFile ("documents").getChildFile (productFolderName)
                            : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                  .getChildFile (productFolderName);
    return ensureFolder (folder, "documents");
}

juce::File AppFolders::temporary()
{
    const auto root = currentOverride();
    if (root != juce::File())
    {
        auto folder = root.getChildFile ("tmp");
        folder.createDirectory();
        return folder;
    }
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

juce::File AppFolders::privateTemporary()
{
    const auto folder = temporary().getChildFile ("Glimmerkey-" + juce::String ((int) ::getuid()));
    // The pointer leads into the string held by folder, so it is valid only while folder lives.
    const auto path = folder.getFullPathName().toRawUTF8();
    ::mkdir (path, 0700);
    struct stat info {};
    // The result of mkdir is not needed, as the folder usually exists already; this check decides.
    // lstat does not follow a link, so a link fails S_ISDIR even when it leads to a directory.
    if (::lstat (path, &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::getuid())
    {
        // An existing folder keeps its old mode through mkdir: 0755 leaves 0055 under the mask, so
        // it is set to 0700.
        if ((info.st_mode & 0077) != 0)
            ::chmod (path, 0700);
        return folder;
    }
    return ensureFolder (userData().getChildFile ("tmp"), "tmp");
}

juce::File AppFolders::userDataSub (const juce::String& name)
{
    // If userData() itself fell back, the sub-folder is made inside that fallback.
    return ensureFolder (userData().getChildFile (name), "config/" + name);
}

juce::File AppFolders::documentsSub (const juce::String& name)
{
    return ensureFolder (documents().getChildFile (name), "documents/" + name);
}

void AppFolders::overrideRootForTesting (const juce::File& root)
{
    std::lock_guard<std::mutex> lock (overrideMutex());
    overrideRoot() = root;
}
} // namespace glimmerkey::platform
