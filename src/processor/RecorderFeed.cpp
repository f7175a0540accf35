/*
 * Picks one audio source per block and pushes its samples to the recorder, with voice samples also
 * going to the monitors. Two block counters steady the choice: graceCounter bridges short gaps in
 * the bus writer's activity, and sidechainHold keeps the bus from taking over as soon as the
 * sidechain falls silent. Both count calls of process, which derives their start values from the
 * rate and block size. prepare has to run first, since bus reads and silence share the buffer it
 * sizes.
 */
#include "processor/RecorderFeed.h"

#include "processor/OutputMonitors.h"
#include "voice/bus/VoiceBus.h"
#include "voice/recorder/InputRecorder.h"

namespace glimmerkey::processor
{

RecorderFeed::RecorderFeed (InputRecorder& r, VoiceBus& b, OutputMonitors& m) : recorder (r), voiceBus (b), monitors (m) {}

void RecorderFeed::prepare (int blockSize)
{
    const int size = juce::jmax (512, 4 * blockSize);
    // The block path never resizes this buffer: process does not read the bus for a block larger
    // than it, and feedSilence splits such a block.
    if (voiceBuffer.getNumSamples() != size || voiceBuffer.getNumChannels() != 1)
        voiceBuffer.setSize (1, size);
}

void RecorderFeed::feedBus (const juce::AudioBuffer<float>& bus, int n) noexcept
{
    // A bus may hold fewer samples than the block, so the shorter length wins.
    const int count = juce::jmin (n, bus.getNumSamples());
    recorder.pushBlock (bus.getArrayOfReadPointers(), bus.getNumChannels(), count);
    monitors.addVoiceSamples (bus.getArrayOfReadPointers(), bus.getNumChannels(), count);
}

void RecorderFeed::feedSilence (int n) noexcept
{
    const int capacity = voiceBuffer.getNumSamples();
    // With no capacity, count below would stay 0 and the loop would never end.
    if (capacity <= 0)
        return;
    auto* silence = voiceBuffer.getWritePointer (0);
    const float* channels[] = { silence };
    for (int done = 0; done < n;)
    {
        // With a capacity of 2048, a block of 5000 goes out as 2048, 2048 and 904 samples.
        const int count = juce::jmin (capacity, n - done);
        juce::FloatVectorOperations::clear (silence, count);
        recorder.pushBlock (channels, 1, count);
        done += count;
    }
}

void RecorderFeed::process (const juce::AudioBuffer<float>* const* inputBuses, int numInputBuses, int n, double rate) noexcept
{
    if (rate <= 0.0)
        rate = 48000.0;
    recorder.startMonitorBlock();
    const int blocks = juce::jmax (1, n);
    // Both times become block counts: about a quarter second of grace and one second of hold. At
    // 48000 Hz with 512 samples that is 23 and 93 blocks. The minimums keep very large blocks from
    // rounding them down to nothing.
    const int reconnectGrace = juce::jmax (2, (int) ((rate * 0.25) / blocks));
    const int fullHold = juce::jmax (4, (int) (rate / blocks));

    // 1. Is the send plug-in still writing?
    const bool connected = voiceBus.isOpen();
    const uint64_t stamp = connected ? voiceBus.writerCounter() : 0;
    // A changed stamp proves that the writer ran since the last block. An unchanged one only uses
    // up grace, so a writer that delivers less often than this block runs still counts as live.
    if (connected && stamp != lastWriterStamp)
    {
        lastWriterStamp = stamp;
        graceCounter = reconnectGrace;
    }
    else
    {
        graceCounter = juce::jmax (0, graceCounter - 1);
        lastWriterStamp = stamp;
    }
    const bool fresh = connected && graceCounter >= 1;

    // 2. A sidechain that carries sound wins.
    Source source = sourceNone;
    bool hadSamples = false;
    const juce::AudioBuffer<float>* silentBus = nullptr;
    bool fedSidechain = false;
    const int64_t pushedBefore = recorder.pushedSamples();
    // The search runs from the last bus to the first, so the highest-numbered bus with sound wins.
    // If none has sound, silentBus ends as the lowest-numbered usable one.
    for (int b = numInputBuses - 1; b >= 0; --b)
    {
        const auto* bus = inputBuses[b];
        if (bus == nullptr || bus->getNumChannels() == 0 || bus->getNumSamples() == 0 || n <= 0)
            continue;
        hadSamples = true;
        float magnitude = 0.0f;
        for (int ch = 0; ch < bus->getNumChannels(); ++ch)
            magnitude = juce::jmax (magnitude, bus->getMagnitude (ch, 0, juce::jmin (n, bus->getNumSamples())));
        if (magnitude > 1e-7f)
        {
            feedBus (*bus, n);
            sidechainHold = fullHold;
            // The next bus read has to start with a flush, or it would replay audio that piled up
            // while the sidechain was in use.
            readSynchronised = false;
            if (connected)
                voiceBus.flush();
            source = sourceSidechain;
            fedSidechain = true;
            break;
        }
        silentBus = bus;
    }

    if (! fedSidechain)
    {
        // The bus has to wait until the hold has run out, so a pause in the sidechain shorter than
        // that does not switch the source.
        if (fresh && sidechainHold == 0 && n > 0 && voiceBuffer.getNumSamples() >= n)
        {
            // 3. Read the voice bus, dropping a backlog first.
            if (! readSynchronised)
            {
                voiceBus.flush();
                readSynchronised = true;
            }
            auto* destination = voiceBuffer.getWritePointer (0);
            // With 512 samples the limit is 4096. A backlog of 5000 loses two chunks of 512 and
            // stops at 3976, if nothing arrives meanwhile. The gap between this limit and the
            // normal level keeps small timing differences from dropping audio.
            const int backlogLimit = juce::jmax (8 * n, 4096);
            for (int waiting = voiceBus.available(); waiting > backlogLimit; waiting = voiceBus.available())
            {
                const int got = voiceBus.read (destination, juce::jmin (waiting - 2 * n, n));
                if (got <= 0)
                    break;
                // The recorder is told of the loss, as these samples never reach pushBlock.
                recorder.noteDiscarded (got);
                droppedFrames.fetch_add ((uint64_t) got, std::memory_order_relaxed);
                droppedFramesTotal.fetch_add ((uint64_t) got, std::memory_order_relaxed);
            }
            const int got = voiceBus.read (destination, juce::jmin (voiceBus.available(), n));
            if (got > 0)
            {
                const float* channels[] = { destination };
                recorder.pushBlock (channels, 1, got);
                monitors.addVoiceSamples (destination, got);
            }
            source = sourceVoiceBus;
        }
        else
        {
            // 4. Nothing to read: keep the sidechain for a while, else skip the bus ahead.
            readSynchronised = false;
            // A silent bus is still pushed, so the recorder keeps receiving blocks through a
            // pause.
            if (silentBus != nullptr)
                feedBus (*silentBus, n);
            if (sidechainHold >= 1)
            {
                --sidechainHold;
                source = sourceSidechain;
            }
            else
            {
                // The writer has stalled, so what it left behind is dropped and cannot be heard
                // when it resumes.
                if (connected && ! fresh)
                    voiceBus.flush();
                source = sourceNone;
            }
        }
    }

    // A file played in place of the input runs on whatever clock calls this block: with no input
    // bus (the stand-alone app's silent clock) and no bus writer, nothing above pushed a block.
    if (recorder.isFileSource() && recorder.pushedSamples() == pushedBefore)
        feedSilence (n);

    publishedSource.store (source, std::memory_order_relaxed);
    inputHadSamples.store (hadSamples, std::memory_order_relaxed);
    busFresh.store (fresh, std::memory_order_relaxed);
    // The release order makes the three values above visible to a reader that sees the new count
    // through an acquire load.
    feedCounter.fetch_add (1, std::memory_order_release);
}

} // namespace glimmerkey::processor
