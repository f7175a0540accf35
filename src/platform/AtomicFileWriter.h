#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace glimmerkey::platform
{
/** Writes a whole file through a temporary file beside it and renames it into place, so a
    reader never sees half a file and a failed write leaves the old file untouched. The data is
    flushed to the disk (fsync) before the rename and the folder after it, so a power cut cannot
    leave an empty file under the target's name either. */
struct AtomicFileWriter
{
    /** Returns false (and leaves `target` as it was) when any step fails; `problem`, when given,
        then says why in words for the user ("the disk is full"). Every write and the flush of the
        last bytes are checked (CheckedFileOutput). */
    static bool writeText (const juce::File& target, const juce::String& text, juce::String* problem = nullptr);
    static bool writeBytes (const juce::File& target, const void* data, size_t numBytes, juce::String* problem = nullptr);
    /** The same in pieces, for a big file written as a job: `keepGoing` hears the fraction
        written after each piece (0 to 1, 1 once the data is on the disk and only the rename is
        left) and stops the write, `target` untouched, by answering false. */
    static bool writeBytes (const juce::File& target, const void* data, size_t numBytes, juce::String* problem,
                            const std::function<bool (double written)>& keepGoing);

    /** The same with the bytes that `write` writes into the file's stream (which may set its
        position): a file of hundreds of megabytes made a piece at a time is never held whole.
        `write` returns false when it could not write everything. */
    static bool writeStream (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
                             juce::String* problem = nullptr);

    /** The steps of one write, in order. */
    enum class Step
    {
        open,   ///< the temporary file is created
        write,  ///< the data goes into it
        sync,   ///< it is flushed to the disk
        rename, ///< it replaces the target
    };

    /** Tests: called before each step; returning false makes that step fail as a full disk or a
        refused rename would (the hook may also end the process there, as a crash would). An
        empty function restores normal writes. Not for use while other threads write files. */
    static void setStepHookForTesting (std::function<bool (Step)> hook);
};
} // namespace glimmerkey::platform
