#include "voice/recorder/TakeAudioFile.h"

#include "platform/CheckedFileOutput.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <thread>

namespace glimmerkey::voice
{
namespace
{
constexpr int writeChunk = 4096;
constexpr int drainWaitMs = 5;
constexpr int bitsPerSample = 24;
} // namespace

/** Drains the ring into the WAV writer until the take is finished and the ring is empty, then
    closes the file (the writer fills in the header's sizes when it is deleted). */
class TakeAudioFile::Writer : public juce::Thread
{
public:
    Writer (TakeAudioFile& o, std::unique_ptr<juce::AudioFormatWriter> w, std::shared_ptr<platform::CheckedFileOutput::Outcome> stored,
            Result r)
        : juce::Thread ("Glimmerkey Take Audio"), owner (o), wav (std::move (w)), written (std::move (stored)), outcome (std::move (r))
    {
    }

    ~Writer() override { stopThread (-1); }

    void finishTake() noexcept
    {
        finishing.store (true);
        notify();
    }

    bool isClosed() const noexcept { return closed.load(); }
    bool waitClosed (int timeoutMs) { return closedEvent.wait (timeoutMs); }

    void run() override
    {
        std::array<float, writeChunk> chunk {};
        for (;;)
        {
            // Read "finishing" before draining: whatever was written before the take finished is
            // in the ring by then, so one more drain empties it for good.
            const bool last = finishing.load() && owner.writersInside.load() == 0;
            for (;;)
            {
                const int got = owner.ring.read (chunk.data(), writeChunk);
                if (got <= 0)
                    break;
                if (wav != nullptr)
                {
                    const float* channels[] = { chunk.data() };
                    if (wav->writeFromFloatArrays (channels, 1, got))
                        outcome.samples += got;
                    else
                        fail ("Could not write to " + outcome.file.getFullPathName() + " (is the disk full?)");
                }
            }
            if (last || threadShouldExit())
                break;
            wait (drainWaitMs);
        }
        wav.reset();
        // The writer's last bytes reach the disk as it closes: a full disk shows only now.
        if (! written->ok && outcome.error.isEmpty())
            outcome.error = "Could not write to " + outcome.file.getFullPathName() + ": " + written->describe();
        outcome.ok = outcome.error.isEmpty();
        outcome.reachedCap = owner.capReached.load();
        outcome.lostSamples = owner.lost.load();
        {
            const std::lock_guard<std::mutex> guard (owner.resultLock);
            owner.result = outcome;
        }
        closed.store (true);
        closedEvent.signal();
    }

private:
    void fail (const juce::String& why)
    {
        owner.accepting.store (false);
        wav.reset();
        outcome.error = why;
    }

    TakeAudioFile& owner;
    std::unique_ptr<juce::AudioFormatWriter> wav;
    std::shared_ptr<platform::CheckedFileOutput::Outcome> written;
    Result outcome;
    std::atomic<bool> finishing { false }, closed { false };
    juce::WaitableEvent closedEvent { true };
};

TakeAudioFile::TakeAudioFile() = default;

TakeAudioFile::~TakeAudioFile()
{
    finish();
    writer.reset();
}

bool TakeAudioFile::start (const juce::File& file, double sampleRate, juce::String& error)
{
    if (writer != nullptr && ! writer->isClosed())
    {
        error = "The previous take's audio is still being written";
        return false;
    }
    writer.reset();
    if (! (sampleRate > 0.0))
    {
        error = "The voice input has no sample rate yet";
        return false;
    }
    if (file.exists())
    {
        error = file.getFullPathName() + " already exists";
        return false;
    }
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        error = "Could not create the folder " + folder.getFullPathName();
        return false;
    }
    // Every write and the last flush checked: the library's file stream drops a failure of its
    // buffered tail, and a take cut short on a full disk must say so.
    const auto written = std::make_shared<platform::CheckedFileOutput::Outcome>();
    auto stream = std::make_unique<platform::CheckedFileOutput> (file, written);
    if (! stream->openedOk())
    {
        error = "Could not create " + file.getFullPathName() + ": " + written->describe();
        return false;
    }
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> wav (format.createWriterFor (stream.get(), sampleRate, 1, bitsPerSample, {}, 0));
    if (wav == nullptr)
    {
        stream.reset();
        file.deleteFile();
        error = "Could not write a WAV file at " + juce::String (sampleRate, 0) + " Hz";
        return false;
    }
    stream.release(); // the writer owns it now

    // No audio thread is inside `write` (nothing is accepted), so the ring can be emptied.
    while (writersInside.load() != 0)
        std::this_thread::yield();
    ring.reset();
    taken.store (0);
    lost.store (0);
    capReached.store (false);
    capOfTake.store (cap);
    {
        const std::lock_guard<std::mutex> guard (resultLock);
        result.reset();
    }
    Result first;
    first.file = file;
    first.sampleRate = sampleRate;
    writer = std::make_unique<Writer> (*this, std::move (wav), written, first);
    writer->startThread();
    accepting.store (true);
    return true;
}

void TakeAudioFile::write (const float* samples, int count) noexcept
{
    if (samples == nullptr || count <= 0 || ! accepting.load (std::memory_order_relaxed))
        return;
    writersInside.fetch_add (1);
    if (accepting.load())
    {
        const int64_t before = taken.load (std::memory_order_relaxed);
        const int64_t room = capOfTake.load (std::memory_order_relaxed) - before;
        const int n = (int) std::min<int64_t> (count, std::max<int64_t> (room, 0));
        const int written = n > 0 ? ring.write (samples, n) : 0;
        taken.store (before + n, std::memory_order_relaxed);
        if (written < n)
            lost.fetch_add (n - written, std::memory_order_relaxed);
        if (n < count)
        {
            capReached.store (true);
            accepting.store (false);
        }
    }
    writersInside.fetch_sub (1);
}

void TakeAudioFile::finish()
{
    accepting.store (false);
    if (writer != nullptr)
        writer->finishTake();
}

std::optional<TakeAudioFile::Result> TakeAudioFile::takeResult()
{
    const std::lock_guard<std::mutex> guard (resultLock);
    auto out = std::move (result);
    result.reset();
    return out;
}

bool TakeAudioFile::waitUntilClosed (int timeoutMs)
{
    return writer == nullptr || writer->isClosed() || writer->waitClosed (timeoutMs);
}
} // namespace glimmerkey::voice
