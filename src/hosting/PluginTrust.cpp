/*
 * Decides from two in-memory sets and the VST3 folders whether a path may be loaded unasked. Paths
 * are normalised before they are stored or looked up, so different spellings of one path meet in
 * the same entry. One mutex guards both sets, which last as long as the process.
 */
#include "hosting/PluginTrust.h"

#include "prefs/Preferences.h"

#include <mutex>
#include <set>

namespace glimmerkey::hosting
{
namespace
{
struct TrustLists
{
    std::mutex mutex;
    std::set<juce::String> remembered, faulted;
};

TrustLists& lists()
{
    static TrustLists l;
    return l;
}

/** A path is in at most one of the lists: the latest word on it wins. */
void moveBetweenLists (const juce::String& pluginPath, bool known)
{
    // A relative path normalises to empty and is ignored, so it enters neither list.
    const auto path = PluginTrust::normalise (pluginPath);
    if (path.isEmpty())
        return;
    auto& l = lists();
    const std::lock_guard<std::mutex> lock (l.mutex);
    (known ? l.faulted : l.remembered).erase (path);
    (known ? l.remembered : l.faulted).insert (path);
}
} // namespace

juce::Array<juce::File> PluginTrust::vst3Folders()
{
    juce::Array<juce::File> folders;
    for (const auto* standard : { "~/.vst3", "/usr/lib/vst3", "/usr/local/lib/vst3" })
        folders.add (juce::File (standard));
    for (const auto& custom : prefs::Preferences::instance().customScanPaths)
        if (juce::File::isAbsolutePath (custom))
            folders.addIfNotAlreadyThere (juce::File (custom));
    return folders;
}

// Works on the text of the path alone: "/usr/lib/vst3/../x/./a.vst3" drops "vst3" at the ".." and
// skips the ".", which gives "/usr/lib/x/a.vst3".
juce::String PluginTrust::normalise (const juce::String& pluginPath)
{
    const auto expanded = juce::File::isAbsolutePath (pluginPath) ? juce::File (pluginPath).getFullPathName() : juce::String();
    if (! expanded.startsWithChar ('/'))
        return {};
    juce::StringArray kept;
    for (const auto& part : juce::StringArray::fromTokens (expanded, "/", {}))
    {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..")
        {
            // At the root there is nothing left to remove, so "/../a" gives "/a".
            if (! kept.isEmpty())
                kept.remove (kept.size() - 1);
            continue;
        }
        kept.add (part);
    }
    return "/" + kept.joinIntoString ("/");
}

bool PluginTrust::isKnown (const juce::String& pluginPath)
{
    const auto path = normalise (pluginPath);
    if (path.isEmpty())
        return false;
    {
        auto& l = lists();
        const std::lock_guard<std::mutex> lock (l.mutex);
        // Asked before the other list and the folders, so a plug-in that crashed stays unknown
        // even inside a VST3 folder, until remember moves it back.
        if (l.faulted.count (path) != 0)
            return false;
        if (l.remembered.count (path) != 0)
            return true;
    }
    const juce::File file (path);
    // Both sides are normalised, so a path that climbs out of a folder does not count as inside
    // it: "/usr/lib/vst3/../x.vst3" is compared as "/usr/lib/x.vst3".
    for (const auto& folder : vst3Folders())
        if (file.isAChildOf (juce::File (normalise (folder.getFullPathName()))))
            return true;
    return false;
}

void PluginTrust::remember (const juce::String& pluginPath)
{
    moveBetweenLists (pluginPath, true);
}

void PluginTrust::markFaulted (const juce::String& pluginPath)
{
    moveBetweenLists (pluginPath, false);
}

void PluginTrust::resetForTesting()
{
    auto& l = lists();
    const std::lock_guard<std::mutex> lock (l.mutex);
    l.remembered.clear();
    l.faulted.clear();
}
} // namespace glimmerkey::hosting
