#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
/** One plug-in the scanner found, as the synth browser's columns show it. */
struct PluginEntry
{
    /** The catalogue's display name where it has one, else the bundle's file name without extension. */
    juce::String name;
    /** Full path of the bundle; empty for the built-in synthesiser's entry. */
    juce::String path;
    /** Column: 0 MPE compatible, 1 basic MIDI only, 2 not compatible or effect, 3 unknown. */
    int tier = 3;
    /** Guide or classification text; may be empty. */
    juce::String note;
    /** True for an Audio Unit ".component" bundle ("AU" in the caches), false for VST3. */
    bool audioUnit = false;

    bool operator== (const PluginEntry& other) const
    {
        return name == other.name && path == other.path && tier == other.tier && note == other.note
               && audioUnit == other.audioUnit;
    }
};

using PluginEntryList = juce::Array<PluginEntry>;

/** List helpers every scan path shares. */
struct PluginEntries
{
    /** Sorts by name ignoring case, ascending (stable). */
    static void sortByName (PluginEntryList& list);

    /** Keeps one entry per name (trimmed, lower case), in the first one's place: a later VST3 entry
        replaces a kept Audio Unit, and of two of the same format the smaller tier wins. */
    static void dedupe (PluginEntryList& list);

    /** The tier field of a cache line: a decimal integer after optional white space and a sign,
        0 when it holds no digits, saturated instead of overflowing. */
    static int readTier (const juce::String& field);

    static juce::String formatName (bool audioUnit) { return audioUnit ? "AU" : "VST3"; }
};
} // namespace glimmerkey::hosting
