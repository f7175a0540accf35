#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::platform
{
/** A file written through one descriptor of our own, every write and the last flush checked.
    juce::FileOutputStream keeps a buffer whose tail reaches the disk only when it is flushed or
    closed, and both ignore a failure there: on a full disk its flush writes part of the tail and
    reports nothing, so File::copyFileTo and the library's audio writers report a whole file where
    a cut one lies. Here a write that stores less than it was given (the disk full, the file-size
    limit reached, an I/O error) fails the stream for good, and finish() says whether the file is
    whole: its tail written, its data synced to the disk, its descriptor closed without an error.

    The outcome is kept in a shared Outcome as well, so a writer that owns the stream (the
    library's audio format writers delete theirs when they finish) can be asked after it is gone. */
class CheckedFileOutput : public juce::OutputStream
{
public:
    /** What a stream's writing came to; `ok` until a step failed. */
    struct Outcome
    {
        bool ok = true;
        /** The system's error number of the first failure (0: none, or not from the system;
            sourceUnreadable: a copy's source could not be read whole). */
        int error = 0;
        static constexpr int sourceUnreadable = -1;

        /** The failure in words for the user ("the disk is full"); empty while ok. */
        juce::String describe() const;
    };

    enum class Mode
    {
        replace, ///< the file is created or emptied first
        append   ///< the file is created or written at its end (no setPosition)
    };

    /** Opens `file` (made with mode 0644 less the umask). `outcome`, when given, is where the
        stream's outcome is kept; a new one otherwise. */
    explicit CheckedFileOutput (const juce::File& file, std::shared_ptr<Outcome> outcome = {}, Mode mode = Mode::replace);
    /** Finishes the file when finish() was not called (its answer is kept in the outcome). */
    ~CheckedFileOutput() override;

    bool openedOk() const noexcept { return fd >= 0; }
    /** Whether every step so far succeeded. */
    bool isOk() const noexcept { return shared->ok; }
    std::shared_ptr<Outcome> outcome() const noexcept { return shared; }

    /** Writes what is buffered, syncs the file to the disk (unless `sync` is false: a log's line
        need not wait for the disk) and closes it. True when the file holds everything written to
        it. Later writes fail. */
    bool finish (bool sync = true);

    /** Writes what is buffered (a failure is kept). */
    void flush() override;
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

    /** Copies `source` to `target` through a stream of this kind; false, with `target` removed, when
        the source cannot be read whole or any step of the writing fails. `outcome` gets why. */
    static bool copyFile (const juce::File& source, const juce::File& target, Outcome* outcome = nullptr);

    /** Adds `text` (UTF-8, as given) at the end of `file`, creating it; false when it could not be
        written whole. For logs: a line the disk had no room for is known to be lost. */
    static bool appendText (const juce::File& file, const juce::String& text);

private:
    bool writeOut (const char* data, size_t size);
    bool fail (int errorNumber);

    int fd = -1;
    std::shared_ptr<Outcome> shared;
    // Allocated by new, which throws where a HeapBlock would hand back null to write through.
    std::unique_ptr<char[]> buffer;
    size_t buffered = 0;
    juce::int64 position = 0;
    bool finished = false;
    bool appending = false;

    static constexpr size_t bufferSize = 1 << 16;
    /** A buffer of bufferSize bytes, or null when there is no memory left for one. */
    static std::unique_ptr<char[]> newBuffer() noexcept;
};
} // namespace glimmerkey::platform
