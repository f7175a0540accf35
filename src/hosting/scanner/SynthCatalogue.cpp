/*
 * Places synths in columns by looking up their lower-cased, trimmed names in the downloaded
 * guides, the built-in table and the user's own choices. classify runs the guides first and the
 * user's choice second, because the choice overwrites the tier the guide set and looks at the note
 * it left. Nothing here takes a lock, so the caller must keep the maps unchanged during a call.
 */
#include "hosting/scanner/SynthCatalogue.h"

namespace glimmerkey::hosting
{
bool SynthCatalogue::applyGuide (PluginEntry& entry, const RemoteGuideMap& remote, const BuiltInGuideMap& builtIn)
{
    const auto key = entry.name.trim().toLowerCase();
    if (key.isEmpty())
        return false;
    const auto* b = find (builtIn, key);
    if (const auto* r = find (remote, key))
    {
        // Remote tier 3 yields to the built-in row: 3 with a built-in 1 gives 1, but a remote 0
        // stays 0.
        entry.tier = (r->tier == 3 && b != nullptr) ? b->tier : r->tier;
        if (r->text.trim().isNotEmpty())
            entry.note = r->text;
        else
            entry.note = b != nullptr ? b->note : juce::String();
        return true;
    }
    if (b == nullptr)
        return false;
    entry.tier = b->tier;
    entry.note = b->note;
    return true;
}

bool SynthCatalogue::applyTierOverride (PluginEntry& entry, const TierOverrideMap& overrides)
{
    const auto found = overrides.find (entry.name.toLowerCase().trim());
    if (found == overrides.end())
        return false;
    entry.tier = found->second == 0 ? 0 : 1;
    // A guide's note outlives the user's choice.
    if (entry.note.isEmpty())
        entry.note = columnSetByYou;
    return true;
}

void SynthCatalogue::classify (PluginEntryList& entries, const RemoteGuideMap& remote, const TierOverrideMap& overrides)
{
    for (auto& entry : entries)
    {
        applyGuide (entry, remote);
        applyTierOverride (entry, overrides);
    }
}

juce::String SynthCatalogue::guideTextForDisplay (const juce::String& guideText)
{
    auto text = guideText;
    while (text.isNotEmpty() && text.getLastCharacter() == stepSeparator)
        text = text.dropLastCharacters (1);
    return text.replace (juce::String::charToString (stepSeparator), "; ");
}

juce::String SynthCatalogue::guideTextFor (const juce::String& synthName, const RemoteGuideMap& remote)
{
    const auto key = synthName.toLowerCase().trim();
    if (const auto* r = find (remote, key); r != nullptr && r->text.trim().isNotEmpty())
        return r->text;
    if (const auto* b = find (builtInGuides(), key))
        return b->note;
    return {};
}
} // namespace glimmerkey::hosting
