#pragma once

#include "platform/CheckedFileOutput.h"
#include "processor/engine/TraceLine.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace glimmerkey::processor
{
/** The diagnostic text log that audio-thread code writes its trace lines into (the engine's
    "ENG ..." lines, trigger emission, raw input), also used as the MPE record log.

    While the log is closed every write is one flag test. Writers never lock, allocate or touch
    the file: a line is stamped with its time and copied into a fixed ring that several threads
    may write at once; the owner's timer calls drain() off the audio thread to move the lines
    into the file. A full ring drops the new line and counts it. */
class EngineTraceLog
{
public:
    using NanoClock = std::int64_t (*)();

    /** The process-wide log, built on first use. */
    static EngineTraceLog& instance();

    /** A private log (tests); `clock` gives monotonic nanoseconds. */
    explicit EngineTraceLog (NanoClock clock = nullptr);
    ~EngineTraceLog();

    bool isEnabled() const noexcept { return enabled.load (std::memory_order_acquire); }

    /** Queues one line, stamped now, when the log is open. Safe on the audio thread. */
    void write (const char* text) noexcept;
    void write (const TraceLine& line) noexcept { write (line.text()); }
    /** The same as write(); callers test isEnabled() first so that closed logs format nothing. */
    void writeIfEnabled (const char* text) noexcept { if (isEnabled()) write (text); }

    /** Message thread: replaces `file` with a new log that begins with `firstLine` as it stands
        (no time stamp) when one is given, takes the start time and switches the log on. Returns
        false (log stays off) when the file cannot be written. */
    bool open (const juce::File& file, const char* firstLine = nullptr);
    /** Message thread: switches the log off, writes what is queued and closes the file. */
    void close();
    /** Off the audio thread: moves queued lines into the file and flushes it. */
    void drain();

    /** Lines lost because the ring was full. */
    std::uint64_t droppedLines() const noexcept { return dropped.load (std::memory_order_relaxed); }

    static constexpr std::size_t ringSize = 1024;

private:
    struct Slot
    {
        std::atomic<std::uint64_t> sequence { 0 };
        std::int64_t elapsedMs = 0;
        char text[TraceLine::capacity + 1] = {};
    };

    void drainLocked();

    NanoClock clock;
    std::atomic<bool> enabled { false };
    std::atomic<std::int64_t> startNanos { 0 };
    std::unique_ptr<std::array<Slot, ringSize>> slots;
    std::atomic<std::uint64_t> writePosition { 0 };
    std::uint64_t readPosition = 0;
    std::atomic<std::uint64_t> dropped { 0 };

    juce::CriticalSection fileLock; // never taken by writers
    std::unique_ptr<platform::CheckedFileOutput> stream;

    JUCE_DECLARE_NON_COPYABLE (EngineTraceLog)
};
} // namespace glimmerkey::processor
