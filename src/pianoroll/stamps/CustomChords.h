#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::pianoroll
{
/** A chord the user defined for the Stamp tool's "Custom" family. */
struct CustomChord
{
    juce::String name { "Custom" };
    std::vector<int> intervals { 0 }; ///< semitones above the root
    juce::String family { "Custom" };
    bool allowInversions = true;
};

/** The user's chords, as "custom_chords.json" in the per-user data folder keeps them between runs:
    one JSON array of { "name", "family", "allowInversions", "intervals" } objects on one line.
    Message thread only. */
struct CustomChordList
{
    /** A file this large is not a chord list (a long list is a few kilobytes). */
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;
    /** Counts and values kept from a file; more or larger ones are outside input gone wrong, and
        intervals far outside the keyboard would overflow the notes built from them. */
    static constexpr int maxChords = 1000, maxIntervals = 128, maxInterval = 127;

    std::vector<CustomChord> chords;

    /** "custom_chords.json" in the per-user data folder. */
    static juce::File defaultFile();

    /** Replaces the list with the file's chords: missing keys take their defaults ("Custom",
        "Custom", inversions allowed, the single interval 0), an element that is no object is read
        with all defaults, intervals that are no number are dropped. A missing or unreadable file,
        or one that holds no JSON array, leaves the list as it was and gives false. */
    bool load (const juce::File& file);

    /** Writes the whole list through a temporary file; false when the write failed (the list in
        memory is kept either way). */
    bool save (const juce::File& file) const;
};
} // namespace glimmerkey::pianoroll
