/*
 * Picks, creates and tidies the per-user folder for scan renders. Both creating and tidying end in
 * isOwnFolder(), so nothing is accepted or deleted in a folder that is a link or belongs to
 * someone else.
 */
#include "spectral/ScanRenderFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace glimmerkey::spectral
{
namespace
{
/** The path is a real folder (not a link to one) that this user owns. */
bool isOwnFolder (const juce::File& folder)
{
    // lstat describes a link itself, not its target, so a link to a folder fails the S_ISDIR test.
    struct stat info {};
    if (::lstat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return S_ISDIR (info.st_mode) && info.st_uid == ::getuid();
}
} // namespace

juce::File scanRenderFolder()
{
    // An unset or relative path, or one that is not a folder, falls through to the cache location.
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && juce::File::isAbsolutePath (runtime))
        if (juce::File (runtime).isDirectory())
            return juce::File (runtime).getChildFile ("Glimmerkey").getChildFile ("scan-renders");
    juce::File cache;
    if (const char* xdgCache = std::getenv ("XDG_CACHE_HOME"); xdgCache != nullptr && juce::File::isAbsolutePath (xdgCache))
        cache = juce::File (xdgCache);
    else
        cache = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return cache.getChildFile ("Glimmerkey").getChildFile ("scan-renders");
}

bool prepareScanRenderFolder (const juce::File& folder)
{
    // exists() follows links and reports a dangling one as missing, hence the separate link test.
    if (! folder.exists() && ! juce::File (folder.getFullPathName()).isSymbolicLink())
    {
        folder.getParentDirectory().createDirectory();
        // A failed mkdir is accepted if the folder is there by now, as when another instance made
        // it first.
        if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) != 0 && ! folder.isDirectory())
            return false;
    }
    if (! isOwnFolder (folder))
        return false;
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    return true;
}

juce::String newScanRenderName (juce::Time now)
{
    return "scan-render-" + now.formatted ("%Y%m%d-%H%M%S-") + juce::Uuid().toString().substring (0, 8) + ".wav";
}

int removeOldScanRenders (const juce::File& folder, juce::Time now)
{
    if (! isOwnFolder (folder))
        return 0;
    int removed = 0;
    const auto limit = now.toMilliseconds() - (juce::int64) 172'800'000;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "scan-render-*.wav", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        if (file.isSymbolicLink())
            continue; // never delete through a link
        // The comparison is strict: a file exactly 48 hours old stays.
        if (file.getLastModificationTime().toMilliseconds() < limit && file.deleteFile())
            ++removed;
    }
    return removed;
}
} // namespace glimmerkey::spectral
