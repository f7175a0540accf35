/*
 * Looks for each catalogue row's bundle by name in folder listings held in memory. The constructor
 * lists the scan folders once; run() seeds the known names from the caller's list and then takes
 * the rows one by one through probeRow(), which hands a hit to add(). Listings of sub-folders are
 * made at first need and kept. Because listings and known names last as long as the object, later
 * changes on disk may go unseen, so a new scan needs a new probe.
 */
#include "hosting/scanner/QuickProbe.h"

#include "hosting/scanner/ScanFolders.h"

namespace glimmerkey::hosting
{
namespace
{
QuickProbe::Listing lowerCaseListing (const juce::Array<juce::File>& children)
{
    std::map<juce::String, juce::File> byName;
    // Of two names that differ only in case, emplace keeps the first; upper-case letters sort
    // earlier, so "Surge XT.vst3" wins over "surge xt.vst3".
    for (const auto& child : children)
        byName.emplace (child.getFileName().toLowerCase(), child);
    return byName;
}

const juce::File* lookUp (const std::map<juce::String, juce::File>& listing, const juce::String& lowerName)
{
    const auto found = listing.find (lowerName);
    return found != listing.end() ? &found->second : nullptr;
}
} // namespace

QuickProbe::QuickProbe (const juce::Array<juce::File>& scanFolders, const std::atomic<bool>& closingFlag)
    : closing (closingFlag)
{
    for (const auto& folder : scanFolders)
    {
        if (! folder.isDirectory())
            continue;
        Folder listed { folder, {}, {} };
        const auto children = ScanFolders::sortedChildren (folder);
        listed.children = lowerCaseListing (children);
        for (const auto& child : children)
            if (child.isDirectory())
                listed.subFolders.add (child);
        folders.push_back (std::move (listed));
    }
}

juce::String QuickProbe::titleCase (const juce::String& key)
{
    juce::String out;
    bool startOfWord = true;
    for (auto p = key.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        out << juce::String::charToString (startOfWord ? juce::CharacterFunctions::toUpperCase (c) : c);
        startOfWord = c == ' ' || c == '-';
    }
    return out;
}

// The returned reference stays valid while more listings are added, because std::map does not move
// its elements.
const QuickProbe::Listing& QuickProbe::listingOf (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    auto found = subListings.find (path);
    if (found == subListings.end())
        found = subListings.emplace (path, lowerCaseListing (ScanFolders::sortedChildren (folder))).first;
    return found->second;
}

void QuickProbe::add (const juce::File& bundle, const juce::String& name, const BuiltInGuide& row, bool audioUnit,
                      PluginEntryList& working)
{
    const auto known = bundle.getFileNameWithoutExtension().toLowerCase();
    // One insert both tests and records the name, so a second bundle with the same file name is
    // dropped even if it lies in another folder.
    if (! knownNames.insert (known).second)
        return;
    PluginEntry entry;
    entry.name = name;
    entry.path = bundle.getFullPathName();
    entry.tier = row.tier;
    entry.note = row.note;
    entry.audioUnit = audioUnit;
    working.add (entry);
}

// The first hit ends the search, so earlier scan folders win. False means either nothing found or
// closing; `stopped` tells the two apart.
bool QuickProbe::probeRow (const juce::String& key, const BuiltInGuide& row, PluginEntryList& working, bool& stopped)
{
    // Listings are keyed in lower case, so a row's key must be lower case to match.
    const auto bundleName = key + ".vst3";
    for (const auto& folder : folders)
    {
        if (closing.load())
            return stopped = true, false;

        // The folder's own child, then the bundle inside the folder named after the synth.
        const auto* bundle = lookUp (folder.children, bundleName);
        if (bundle == nullptr)
            if (const auto* named = lookUp (folder.children, key); named != nullptr && named->isDirectory())
                bundle = lookUp (listingOf (*named), bundleName);
        if (bundle != nullptr)
        {
            add (*bundle, row.displayName.isNotEmpty() ? row.displayName : bundle->getFileNameWithoutExtension(), row,
                 bundle->getFileExtension().equalsIgnoreCase (".component"), working);
            return true;
        }

        for (const auto& sub : folder.subFolders)
        {
            if (closing.load())
                return stopped = true, false;
            // A VST3 bundle can itself be a directory; its inside is not searched for other
            // plug-ins.
            if (sub.getFileExtension().equalsIgnoreCase (".vst3"))
                continue;
            if (const auto* inside = lookUp (listingOf (sub), bundleName))
            {
                add (*inside, inside->getFileNameWithoutExtension(), row, false, working);
                return true;
            }
        }
    }
    return false;
}

bool QuickProbe::run (PluginEntryList& working, const BuiltInGuideMap& rows)
{
    for (const auto& entry : working)
        knownNames.insert (juce::File (entry.path).getFileNameWithoutExtension().toLowerCase());

    for (const auto& [key, row] : rows)
    {
        if (closing.load())
            return false;
        if (row.tier == 2)
            continue;
        bool stopped = false;
        probeRow (key, row, working, stopped);
        // Entries found before the stop remain in `working`; the false result marks the list as
        // partial.
        if (stopped)
            return false;
    }
    return true;
}
} // namespace glimmerkey::hosting
