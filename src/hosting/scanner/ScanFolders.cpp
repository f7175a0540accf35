/*
 * Builds the ordered list of folders to scan and lists a folder's children in a fixed order. The
 * order matters: the quick probe stops at its first hit, so the default folders take precedence
 * over the user's.
 */
#include "hosting/scanner/ScanFolders.h"

#include "prefs/Preferences.h"

#include <algorithm>

namespace glimmerkey::hosting
{
juce::Array<juce::File> ScanFolders::defaults()
{
    juce::Array<juce::File> folders;
    const auto user = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3");
    if (user.isDirectory())
        folders.add (user);
    // These are added unchecked, so users of the list must cope with missing folders.
    folders.add (juce::File ("/usr/lib/vst3"));
    folders.add (juce::File ("/usr/local/lib/vst3"));
    return folders;
}

juce::Array<juce::File> ScanFolders::fromPreferences (const prefs::Preferences& preferences)
{
    auto folders = defaults();
    for (const auto& path : preferences.customScanPaths)
        if (juce::File::isAbsolutePath (path))
            folders.add (juce::File (path));
    return folders;
}

juce::Array<juce::File> ScanFolders::sortedChildren (const juce::File& folder)
{
    auto children = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    // The comparison respects case: "Zebra" comes before "apple".
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName() < b.getFileName();
    });
    return children;
}
} // namespace glimmerkey::hosting
