/*
 * Carries trace lines from several writing threads to a file through a fixed ring. A writer claims
 * a position by advancing writePosition, fills the slot and publishes it through the slot's
 * sequence; drainLocked takes the slots in order and hands each back for the next lap. Both open
 * and close switch writing off and drain before they drop the stream. fileLock keeps readPosition
 * and the stream to one thread at a time.
 */
#include "processor/engine/EngineTraceLog.h"

#include <chrono>
#include <cstring>

namespace glimmerkey::processor
{
namespace
{
std::int64_t steadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

EngineTraceLog& EngineTraceLog::instance()
{
    static EngineTraceLog log;
    return log;
}

EngineTraceLog::EngineTraceLog (NanoClock clockToUse)
    : clock (clockToUse != nullptr ? clockToUse : &steadyNanos),
      slots (std::make_unique<std::array<Slot, ringSize>>())
{
    // A bounded multi-producer ring: slot i is free for the writer at position p when its
    // sequence equals p, and ready for the reader when it equals p + 1.
    for (std::size_t i = 0; i < ringSize; ++i)
        (*slots)[i].sequence.store (i, std::memory_order_relaxed);
}

EngineTraceLog::~EngineTraceLog()
{
    close();
}

void EngineTraceLog::write (const char* text) noexcept
{
    if (! isEnabled() || text == nullptr)
        return;

    // Whole milliseconds: 2,500,000 ns after the start gives 2.
    const auto elapsed = (clock() - startNanos.load (std::memory_order_acquire)) / 1000000;

    auto position = writePosition.load (std::memory_order_relaxed);
    for (;;)
    {
        auto& slot = (*slots)[position % ringSize];
        const auto sequence = slot.sequence.load (std::memory_order_acquire);
        const auto difference = static_cast<std::int64_t> (sequence - position);
        if (difference == 0)
        {
            // A failed exchange reloads position with the current value, so the loop simply tries
            // again from there.
            if (writePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                slot.elapsedMs = elapsed;
                std::strncpy (slot.text, text, TraceLine::capacity);
                slot.text[TraceLine::capacity] = 0;
                // Release order makes the time and text visible to a reader that sees the new
                // sequence; stored any earlier, it would expose a half-copied line.
                slot.sequence.store (position + 1, std::memory_order_release);
                return;
            }
        }
        else if (difference < 0)
        {
            // The slot still holds a line from the lap before: at position 1024, slot 0 with
            // sequence 1 gives -1023.
            dropped.fetch_add (1, std::memory_order_relaxed);
            return;
        }
        else
        {
            position = writePosition.load (std::memory_order_relaxed);
        }
    }
}

bool EngineTraceLog::open (const juce::File& file, const char* firstLine)
{
    const juce::ScopedLock sl (fileLock);
    enabled.store (false, std::memory_order_release);
    drainLocked();
    stream.reset();

    file.deleteFile();
    auto newStream = std::make_unique<platform::CheckedFileOutput> (file);
    if (! newStream->openedOk())
        return false;
    if (firstLine != nullptr)
        *newStream << firstLine << "\n"; // before any queued line can reach the file

    stream = std::move (newStream);
    // The start time is stored before the flag, so a writer that sees the log switched on also
    // sees the new start.
    startNanos.store (clock(), std::memory_order_release);
    enabled.store (true, std::memory_order_release);
    return true;
}

void EngineTraceLog::close()
{
    const juce::ScopedLock sl (fileLock);
    enabled.store (false, std::memory_order_release);
    drainLocked();
    stream.reset();
}

void EngineTraceLog::drain()
{
    const juce::ScopedLock sl (fileLock);
    drainLocked();
}

void EngineTraceLog::drainLocked()
{
    for (;;)
    {
        auto& slot = (*slots)[readPosition % ringSize];
        // A position claimed but not yet published ends the pass too. Lines behind it wait for the
        // next drain, which keeps the file in claim order.
        if (slot.sequence.load (std::memory_order_acquire) != readPosition + 1)
            break;

        // With no stream the lines are discarded, yet their slots are still freed.
        if (stream != nullptr)
        {
            TraceLine prefix;
            prefix << slot.elapsedMs << "ms  ";
            stream->write (prefix.text(), prefix.length());
            stream->write (slot.text, std::strlen (slot.text));
            stream->writeByte ('\n');
        }
        // Position 0 leaves its slot at 1024, the very value the writer of position 1024 looks
        // for.
        slot.sequence.store (readPosition + ringSize, std::memory_order_release);
        ++readPosition;
    }
    if (stream != nullptr)
    {
        stream->flush();
        // A trace the disk has no room for stops: its later lines would leave a gap unseen.
        if (! stream->isOk())
        {
            enabled.store (false, std::memory_order_release);
            stream.reset();
        }
    }
}
} // namespace glimmerkey::processor
