#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The built-in sampler. Until the instrument is built it renders silence; the processor's calls are in place. */
class BuiltInSampler
{
public:
    BuiltInSampler() = default;

    void prepare (double sampleRate, int blockSize) { this->sampleRate = sampleRate > 0.0 ? sampleRate : 44100.0; this->blockSize = blockSize; }
    /** Audio thread: renders the block's MIDI into the buffer. */
    void renderBlock (juce::AudioBuffer<float>&, const juce::MidiBuffer&) { renders.fetch_add (1, std::memory_order_release); }
    void setBendRanges (int mpeRange, int monoRange, bool monoMode) { mpeBendRange = juce::jlimit (1, 96, mpeRange); monoBendRange = juce::jlimit (1, 96, monoRange); monoBendMode = monoMode; }
    int renderCount() const noexcept { return renders.load(); }

private:
    std::atomic<int> mpeBendRange { 48 }, monoBendRange { 12 };
    std::atomic<bool> monoBendMode { false };
    std::atomic<int> renders { 0 };
    double sampleRate = 44100.0;
    int blockSize = 512;
};
