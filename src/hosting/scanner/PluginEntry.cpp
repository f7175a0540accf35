/*
 * Orders and thins plug-in lists, and reads the tier field of cache lines. Sorting first gives
 * dedupe its final order, since a replacement takes the place of the entry it beats.
 */
#include "hosting/scanner/PluginEntry.h"

#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <map>

namespace glimmerkey::hosting
{
void PluginEntries::sortByName (PluginEntryList& list)
{
    std::stable_sort (list.begin(), list.end(), [] (const PluginEntry& a, const PluginEntry& b) {
        return a.name.compareIgnoreCase (b.name) < 0;
    });
}

void PluginEntries::dedupe (PluginEntryList& list)
{
    PluginEntryList kept;
    // Maps each name to its index in `kept`, which stays valid because entries are only appended
    // or overwritten.
    std::map<juce::String, int> placeOfKey;
    for (const auto& entry : list)
    {
        const auto key = entry.name.trim().toLowerCase();
        const auto found = placeOfKey.find (key);
        if (found == placeOfKey.end())
        {
            placeOfKey.emplace (key, kept.size());
            kept.add (entry);
            continue;
        }
        auto& held = kept.getReference (found->second);
        // The format counts before the tier: a VST3 of tier 3 replaces an Audio Unit of tier 0,
        // and an Audio Unit never replaces a VST3. With equal format and tier the earlier entry
        // stays.
        const bool vst3OverAu = held.audioUnit && ! entry.audioUnit;
        const bool betterTier = held.audioUnit == entry.audioUnit && entry.tier < held.tier;
        if (vst3OverAu || betterTier)
            held = entry;
    }
    list.swapWith (kept);
}

int PluginEntries::readTier (const juce::String& field)
{
    return platform::CheckedNumbers::leadingInt (field);
}
} // namespace glimmerkey::hosting
