/*
 * Walks a folder tree depth first and appends an entry for each new plug-in bundle, letting the
 * callback fill in tier and note before the entry is added. The sets of seen names and walked
 * folders last as long as the object, so one walk used for several scan folders also skips repeats
 * between them. The closing flag is read before each child, so a long walk stops early and leaves
 * a partial list.
 */
#include "hosting/scanner/BundleWalk.h"

#include "hosting/scanner/ScanFolders.h"

#include <climits>
#include <cstdlib>

namespace glimmerkey::hosting
{
namespace
{
/** The folder's real path (links resolved); its own path when that cannot be found. */
std::string realPathOf (const juce::File& folder)
{
    char resolved[PATH_MAX];
    if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr)
        return resolved;
    return folder.getFullPathName().toStdString();
}
} // namespace

bool BundleWalk::isOwnBundle (const juce::String& baseName)
{
    return baseName.equalsIgnoreCase ("Glimmerkey") || baseName.equalsIgnoreCase ("Glimmerkey MIDI FX")
           || baseName.equalsIgnoreCase ("Glimmerkey Audio Send");
}

void BundleWalk::scanFolder (const juce::File& folder, int depth, PluginEntryList& list)
{
    if (depth > maxDepth || closing.load())
        return;
    // The depth test comes first, so a folder refused for being too deep is not recorded as
    // walked.
    if (! walkedFolders.insert (realPathOf (folder)).second)
        return;

    for (const auto& child : ScanFolders::sortedChildren (folder))
    {
        if (closing.load())
            return;
        const auto extension = child.getFileExtension();
        const bool vst3 = extension.equalsIgnoreCase (".vst3");
        const bool audioUnit = extension.equalsIgnoreCase (".component");
        // Tested before isDirectory(), because a bundle is usually a directory itself and would
        // otherwise be descended into.
        if (vst3 || audioUnit)
        {
            const auto baseName = child.getFileNameWithoutExtension();
            if (isOwnBundle (baseName))
                continue;
            // The format is part of the key: Foo.vst3 gives "foo_vst3" and Foo.component "foo_au",
            // so both are listed, while a second Foo.vst3 elsewhere is dropped in favour of the
            // first.
            if (! seenKeys.insert (baseName.toLowerCase() + (audioUnit ? "_au" : "_vst3")).second)
                continue;
            PluginEntry entry;
            entry.name = baseName;
            entry.path = child.getFullPathName();
            entry.audioUnit = audioUnit;
            if (classify)
                classify (entry);
            list.add (entry);
        }
        else if (child.isDirectory())
        {
            scanFolder (child, depth + 1, list);
        }
    }
}
} // namespace glimmerkey::hosting
