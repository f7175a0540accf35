#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace glimmerkey::voice
{
class InputRecorder;
class VoiceBus;
} // namespace glimmerkey::voice

namespace glimmerkey::processor
{
using voice::InputRecorder;
using voice::VoiceBus;

class OutputMonitors;

/** Chooses every block which audio feeds the input recorder: the sidechain input while it carries
    sound, else the voice bus while its writer is live. Never falls far behind the bus. While the
    recorder plays a file in place of the input, every block reaches it, input or not. */
class RecorderFeed
{
public:
    enum Source
    {
        sourceNone = 0,
        sourceSidechain = 1,
        sourceVoiceBus = 2
    };

    RecorderFeed (InputRecorder& recorder, VoiceBus& bus, OutputMonitors& monitors);

    /** Message thread: sizes the voice buffer to max(512, 4 x block size) samples. */
    void prepare (int blockSize);
    int voiceBufferSize() const noexcept { return voiceBuffer.getNumSamples(); }

    /** Audio thread. `inputBuses` are the enabled input buses' views of the block. */
    void process (const juce::AudioBuffer<float>* const* inputBuses, int numInputBuses, int numSamples, double sampleRate) noexcept;

    std::atomic<int> publishedSource { sourceNone };
    std::atomic<bool> inputHadSamples { false };
    std::atomic<bool> busFresh { false };
    std::atomic<int> feedCounter { 0 };
    std::atomic<uint64_t> droppedFrames { 0 }, droppedFramesTotal { 0 };

private:
    void feedBus (const juce::AudioBuffer<float>& bus, int numSamples) noexcept;
    /** Pushes `numSamples` of silence, so a file played in place of the input moves on. */
    void feedSilence (int numSamples) noexcept;

    InputRecorder& recorder;
    VoiceBus& voiceBus;
    OutputMonitors& monitors;
    juce::AudioBuffer<float> voiceBuffer;
    uint64_t lastWriterStamp = 0;
    int graceCounter = 0;
    int sidechainHold = 0;
    bool readSynchronised = false;
};

} // namespace glimmerkey::processor
