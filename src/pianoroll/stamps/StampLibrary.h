#pragma once

#include "pianoroll/stamps/StampPattern.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Every saved pattern the process knows: the user's folder ("Stamps" in the per-user data folder)
    and its read-only "Factory" sub-folder. One per process, shared by every roll, message thread
    only. It is filled only by a rescan or a save. */
class StampLibrary
{
public:
    std::vector<Stamp> stamps;
    /** Every tag of every pattern, lower-cased, once each, in code-point order. */
    juce::StringArray tags;

    static StampLibrary& instance();

    /** The user's pattern folder (not created here). */
    static juce::File userFolder();
    /** Tests: the folder the library reads and saves into; an empty file restores the real one. */
    static void setUserFolderForTesting (const juce::File& folder);

    /** Reads both folders again (user patterns first, each folder sorted by file name); patterns
        without notes are left out. */
    void rescan();
    /** Gives the record a new file in the user folder, dates it, writes it and appends a copy. False
        (and the library unchanged) when the file could not be written. */
    bool saveStamp (Stamp& stamp);
    /** Rewrites a user pattern's file after its name or tags changed; false when that failed. */
    static bool writeStampFile (const Stamp& stamp);
    static Stamp readStampFile (const juce::File& file, bool isFactory);

    std::int64_t size() const noexcept { return (std::int64_t) stamps.size(); }
    /** The indices of the patterns whose name or a tag holds the query (ignoring case) and that carry
        the tag filter (ignoring case), in library order; empty texts match everything. */
    std::vector<int> search (const juce::String& query, const juce::String& tagFilter) const;
    void collectTags();

    /** The library's index of the pattern kept in `file`, or -1. */
    int indexOfFile (const juce::File& file) const noexcept;
    /** Moves with every change of the list (rescan, save, removal), so a choice made by index can
        tell that it must be looked up again. */
    std::uint64_t generation() const noexcept { return changes; }
    /** Removes one pattern (deleting its file unless it is a factory pattern). */
    void remove (int index);

    /** The file-name stem a pattern name gives: spaces and the characters / \ : * ? " < > | become
        "_", then only a-z, A-Z, 0-9, "_" and "-" are kept, at most 80 of them; "stamp" when none is left. */
    static juce::String fileStem (const juce::String& name);

private:
    std::uint64_t changes = 0;
    void scanFolder (const juce::File& folder, bool isFactory);
};
} // namespace glimmerkey::pianoroll
