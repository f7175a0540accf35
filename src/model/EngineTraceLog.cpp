/*
 * Takes text lines from several threads into a ring and writes them to a file later, under a lock
 * the writers never take. Each line gets its elapsed time when it is queued, so a late flush does
 * not change it. Starting, flushing and stopping share one locked drain. Marker files on the
 * desktop switch the log on and off through a polling function, which also does the regular flush.
 */
#include "model/EngineTraceLog.h"

#include "platform/AppFolders.h"
#include "platform/Clock.h"

#include <cstring>

namespace glimmerkey::model
{
EngineTraceLog& EngineTraceLog::instance()
{
    static EngineTraceLog log;
    return log;
}

EngineTraceLog::~EngineTraceLog()
{
    const std::lock_guard<std::mutex> guard (fileLock);
    stream.reset();
}

void EngineTraceLog::write (const char* text) noexcept
{
    if (! active.load() || text == nullptr)
        return;

    // One writer at a time fills the ring; a second one drops its line instead of waiting.
    if (writerBusy.test_and_set (std::memory_order_acquire))
    {
        // Waiting here could stall a real-time thread; the flag also keeps the ring to one
        // producer at a time.
        dropped.fetch_add (1);
        return;
    }

    const auto elapsed = platform::Clock::elapsedMs (startMs.load(), platform::Clock::nowMs());
    const bool queued = lines.pushWith ([text, elapsed] (Line& line)
                                        {
                                            // The copy has no terminating zero, so length alone
                                            // marks its end: a 300-byte text is stored as 240
                                            // bytes.
                                            const auto length = std::min<size_t> (std::strlen (text), maxLineBytes);
                                            std::memcpy (line.text.data(), text, length);
                                            line.length = (int) length;
                                            line.elapsedMs = elapsed;
                                        });
    writerBusy.clear (std::memory_order_release);

    if (! queued)
        dropped.fetch_add (1);
}

void EngineTraceLog::flushLocked()
{
    lines.drain ([this] (Line& line)
                 {
                     // Without an open file the lines are still taken out and discarded, so the
                     // ring does not stay full.
                     if (stream == nullptr)
                         return;
                     const auto text = juce::String::fromUTF8 (line.text.data(), line.length);
                     *stream << juce::String (line.elapsedMs) << "ms  " << text << "\n";
                 });
    if (stream != nullptr)
        stream->flush();
}

void EngineTraceLog::flush()
{
    const std::lock_guard<std::mutex> guard (fileLock);
    flushLocked();
}

void EngineTraceLog::start (const juce::File& file)
{
    const std::lock_guard<std::mutex> guard (fileLock);
    // Lines left from an earlier run go to the old file, before it is closed and its successor
    // opened.
    flushLocked();
    stream.reset();

    file.getParentDirectory().createDirectory();
    if (file.existsAsFile())
        file.deleteFile();

    auto opened = std::make_unique<juce::FileOutputStream> (file);
    if (opened->openedOk())
        stream = std::move (opened);

    // Set before activation, so a writer that sees the log active measures from the new start. Its
    // lines wait in the ring until fileLock is free, which keeps the banner first in the file.
    startMs.store (platform::Clock::nowMs());
    active.store (true);

    if (stream != nullptr)
    {
        *stream << "=== MPE Record Log Started ===\n";
        stream->flush();
    }
}

void EngineTraceLog::stop()
{
    // Cleared first, so that later writes turn back while the queue is emptied.
    active.store (false);

    const std::lock_guard<std::mutex> guard (fileLock);
    flushLocked();
    if (stream != nullptr)
    {
        *stream << "=== STOPPED ===\n";
        stream->flush();
        stream.reset();
    }
}

MpeRecordLogPlaces MpeRecordLogPlaces::standard()
{
    return { juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
             platform::AppFolders::userData().getChildFile ("mpe_record.log") };
}

void startMpeRecordLog (EngineTraceLog& log, const MpeRecordLogPlaces& places)
{
    log.start (places.logFile);
}

void pollMpeRecordMarkers (EngineTraceLog& log, const MpeRecordLogPlaces& places)
{
    if (places.desktop.isDirectory())
    {
        const auto startMarker = places.desktop.getChildFile ("MPE_RECORD_LOG");
        if (! log.isActive() && startMarker.existsAsFile())
        {
            startMarker.deleteFile();
            startMpeRecordLog (log, places);
        }

        const auto stopMarker = places.desktop.getChildFile ("MPE_RECORD_STOP");
        // Checked after the start marker: with both files present, one poll starts the log and
        // stops it again. A stop marker found while the log is inactive stays on the desktop.
        if (log.isActive() && stopMarker.existsAsFile())
        {
            stopMarker.deleteFile();
            log.stop();
            return;
        }
    }

    if (log.isActive())
        log.flush();
}
} // namespace glimmerkey::model
