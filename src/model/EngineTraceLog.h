#pragma once

#include "model/SpscRing.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace glimmerkey::model
{
/** The process-wide diagnostic trace log the playback engine writes its MPE and trigger decisions
    into while it is active. Writers (the audio thread among them) never wait and never touch the
    file: a line is copied into a fixed ring, or dropped when the ring is full or another writer is
    busy. The message thread drains the ring into the file ("<ms>ms  <text>" per line). */
class EngineTraceLog
{
public:
    static constexpr int maxLineBytes = 240;
    static constexpr int lineSlots = 1024;

    /** The one instance of the process, made on first use. */
    static EngineTraceLog& instance();

    EngineTraceLog() = default;
    ~EngineTraceLog();

    bool isActive() const noexcept { return active.load(); }

    /** Any thread, real-time safe: queues one line while the log is active (longer texts are cut). */
    void write (const char* text) noexcept;

    /** Message thread: opens `file` afresh (an existing file is replaced), takes the start time,
        activates the log and writes the start banner. The log is active even when the file cannot
        be opened; it then writes nothing until stopped. */
    void start (const juce::File& file);

    /** Message thread: deactivates the log, writes what is queued and the stop banner, closes. */
    void stop();

    /** Message thread: writes the queued lines to the file. */
    void flush();

    /** Lines dropped because the ring was full or a writer was busy. */
    int droppedLines() const noexcept { return dropped.load(); }

private:
    struct Line
    {
        std::uint32_t elapsedMs = 0;
        int length = 0;
        std::array<char, maxLineBytes> text {};
    };

    void flushLocked();

    std::atomic<bool> active { false };
    std::atomic<std::uint32_t> startMs { 0 };
    std::atomic_flag writerBusy = ATOMIC_FLAG_INIT;
    std::atomic<int> dropped { 0 };
    SpscRing<Line, lineSlots> lines;

    std::mutex fileLock; ///< message-thread side only
    std::unique_ptr<juce::FileOutputStream> stream;
};

/** Where the switch looks for its markers and writes its log. */
struct MpeRecordLogPlaces
{
    juce::File desktop; ///< may not exist: then no marker is ever seen
    juce::File logFile;

    /** The desktop folder and "mpe_record.log" in the user's Glimmerkey data folder. */
    static MpeRecordLogPlaces standard();
};

/** Opens the log file (creating its folder, replacing an old log) and activates the log. */
void startMpeRecordLog (EngineTraceLog& log, const MpeRecordLogPlaces& places = MpeRecordLogPlaces::standard());

/** Polled by the editor's timer: a file "MPE_RECORD_LOG" on the desktop starts the log (and is
    deleted) while it is inactive; a file "MPE_RECORD_STOP" stops it (and is deleted) while it is
    active. Also writes the lines queued since the last poll. */
void pollMpeRecordMarkers (EngineTraceLog& log, const MpeRecordLogPlaces& places = MpeRecordLogPlaces::standard());
} // namespace glimmerkey::model
