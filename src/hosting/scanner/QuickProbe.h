#pragma once

#include "hosting/scanner/SynthCatalogue.h"

#include <atomic>
#include <map>
#include <set>

namespace glimmerkey::hosting
{
/** The quick scan's probe: for every catalogue row (effects excepted) it looks for a bundle named
    after the row in each scan folder, in the folder named after it and in every other direct
    sub-folder, never deeper. Names are matched ignoring case, as the system this catalogue was
    made for does ("Surge XT.vst3" is the row "surge xt"), from one listing per folder instead of
    a file-system query per candidate. */
class QuickProbe
{
public:
    QuickProbe (const juce::Array<juce::File>& scanFolders, const std::atomic<bool>& closingFlag);

    /** Appends what the rows find to `working`, skipping bundles whose file name (lower case,
        without extension) is already known. False when the closing flag stopped it. */
    bool run (PluginEntryList& working, const BuiltInGuideMap& rows = SynthCatalogue::builtInGuides());

    /** The key's title-case form: each letter first or after a space or hyphen upper-cased. */
    static juce::String titleCase (const juce::String& key);

    /** A folder's children by lower-case file name (the first in name order wins). */
    using Listing = std::map<juce::String, juce::File>;

private:
    struct Folder
    {
        juce::File folder;
        Listing children;
        juce::Array<juce::File> subFolders;
    };

    const Listing& listingOf (const juce::File& folder);
    bool probeRow (const juce::String& key, const BuiltInGuide& row, PluginEntryList& working, bool& stopped);
    void add (const juce::File& bundle, const juce::String& name, const BuiltInGuide& row, bool audioUnit,
              PluginEntryList& working);

    const std::atomic<bool>& closing;
    std::vector<Folder> folders;
    std::map<juce::String, Listing> subListings;
    std::set<juce::String> knownNames;
};
} // namespace glimmerkey::hosting
