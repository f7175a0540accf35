#pragma once

#include "hosting/scanner/PluginEntry.h"

#include <map>

namespace glimmerkey::hosting
{
/** A row of the built-in synth table. */
struct BuiltInGuide
{
    int tier = 3;
    juce::String note;        ///< always a plain note
    juce::String displayName; ///< empty for every row but one
};

/** A guide from the downloaded table: a tier and a guide text (a plain note, or steps joined by
    U+001F with a trailing U+001F for a single step). */
struct RemoteGuide
{
    int tier = 3;
    juce::String text;

    bool operator== (const RemoteGuide& other) const { return tier == other.tier && text == other.text; }
};

using BuiltInGuideMap = std::map<juce::String, BuiltInGuide>;
using RemoteGuideMap = std::map<juce::String, RemoteGuide>;
/** Lower-case trimmed synth name -> 0 (MPE compatible) or any other value (basic MIDI only). */
using TierOverrideMap = std::map<juce::String, int>;

/** Which column a synth belongs in and what to set in it for MPE, from the built-in table, the
    downloaded guides and the user's own column choices. Pure functions over the maps; the scanner
    holds the maps and their lock. */
struct SynthCatalogue
{
    /** The built-in table (247 rows), built once and shared. */
    static const BuiltInGuideMap& builtInGuides();

    /** The row for a name: an exact key, else the longest key that is a prefix of the name, else the
        longest key that starts with the name (first in key order on equal length); null for none
        and for an empty name. */
    template <typename Map>
    static const typename Map::mapped_type* find (const Map& map, const juce::String& name)
    {
        if (name.isEmpty())
            return nullptr;
        if (const auto exact = map.find (name); exact != map.end())
            return &exact->second;

        const typename Map::mapped_type* best = nullptr;
        int bestLength = -1;
        for (const auto& [key, row] : map)
            if (key.length() > bestLength && name.startsWith (key))
                best = &row, bestLength = key.length();
        if (best != nullptr)
            return best;

        for (const auto& [key, row] : map)
            if (key.length() > bestLength && key.startsWith (name))
                best = &row, bestLength = key.length();
        return best;
    }

    /** Applies the guides for the entry's name (remote first, the built-in row filling a remote tier
        3 and an empty remote text). True when a guide was found. */
    static bool applyGuide (PluginEntry& entry, const RemoteGuideMap& remote,
                            const BuiltInGuideMap& builtIn = builtInGuides());

    /** Applies the user's column choice, if any; true when one was applied. */
    static bool applyTierOverride (PluginEntry& entry, const TierOverrideMap& overrides);

    /** Guides, then the user's choice, for every entry. */
    static void classify (PluginEntryList& entries, const RemoteGuideMap& remote, const TierOverrideMap& overrides);

    /** A guide text on one line: trailing U+001F removed, the others shown as "; ". */
    static juce::String guideTextForDisplay (const juce::String& guideText);

    /** The guide text the synth notices show for a name: the remote text when not blank, else the
        built-in note, else empty. */
    static juce::String guideTextFor (const juce::String& synthName, const RemoteGuideMap& remote);

    static constexpr juce::juce_wchar stepSeparator = 0x1f;
    static constexpr const char* columnSetByYou = "Column set by you (right-click to change)";
};
} // namespace glimmerkey::hosting
