#pragma once

#include "pianoroll/stamps/StampPattern.h"

namespace glimmerkey::pianoroll
{
/** The pattern file (".gkystamp"): one JSON object on one line, UTF-8 without a byte-order mark.
    Pattern files come from anywhere (shared folders, downloads), so reading caps what it keeps. */
struct StampFile
{
    static constexpr const char* extension = ".gkystamp";
    /** A pattern file larger than this is not read (a thousand curved notes take well under 1 MB). */
    static constexpr juce::int64 maxFileBytes = 4 * 1024 * 1024;
    /** Notes kept from one file, and points kept per curve. */
    static constexpr int maxNotes = 4096, maxPoints = 4096;
    /** A note starts at most this many beats into the pattern and lasts at most as long. */
    static constexpr double maxBeats = 4096.0;

    /** The record as the file holds it: every key optional, values outside their ranges held to
        them, non-finite numbers dropped, curve points sorted by time inside 0..1. `fallbackName` is
        the name when the text gives none. The derived fields are recomputed from the notes. */
    static Stamp parse (const juce::var& json, const juce::String& fallbackName);
    /** The file's text for a record (the keys in their order, optional keys only when needed). */
    static juce::String toText (const Stamp& stamp);

    /** Reads a file; an unreadable, oversized or malformed file gives a record without notes and
        says why in `error` (when given). `file` and `isFactory` are set on the record. */
    static Stamp read (const juce::File& file, bool isFactory, juce::String* error = nullptr);
    /** Writes the record to its file through a temporary file; false when that failed. */
    static bool write (const Stamp& stamp);
};
} // namespace glimmerkey::pianoroll
