#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>

namespace glimmerkey::processor
{

/** 20 log10(gain), not below the floor; the floor for a gain of 0 or less. */
float gainToDb (float gain, float floorDb) noexcept;

/** The note keys ((channel << 8) | note) passed through to the output and not yet released. */
using SoundingKeys = std::bitset<17 * 256>;

/** What the window shows live of the plug-in's sound and MIDI. Written by the audio thread only
    into atomics and fixed rings; the window's timers read them without locks. */
class OutputMonitors
{
public:
    static constexpr int scopeRingSize = 4096;
    static constexpr int monitorCapacity = 12;

    OutputMonitors();

    /** Peaks of the block's output (left and right equal for a mono output; 0 without channels). */
    void measureMeters (const juce::AudioBuffer<float>& audio, int numSamples) noexcept;
    /** Adds a point to the scope rings every 16 output samples; groups carry over between blocks.
        The window's feedback check correlates the two rings, so the output side must be the
        block's whole sound (everything the meters see and what is mixed after them), taken
        before the buffer is cleared for the host. */
    void feedScope (const juce::AudioBuffer<float>& audio, int numSamples) noexcept;
    /** Voice-bus samples read by the recorder feed, for the scope's second ring. */
    void addVoiceSamples (const float* samples, int count) noexcept;
    /** Sidechain input that the recorder hears, its channels mixed to mono like the recorder does. */
    void addVoiceSamples (const float* const* channels, int numChannels, int count) noexcept;
    /** Records the last channel pressure, CC74, CC10 and pitch wheel sent on channels 2 to 15. */
    void captureLastExpression (const juce::MidiBuffer& engineOutput) noexcept;
    /** Publishes held notes and per-channel sounding pitch from the sounding keys. */
    void publishSounding (const SoundingKeys& keys, const std::array<float, 17>& incomingBend, int bendRange) noexcept;
    void resetMidiMonitor() noexcept { monitorCount.store (0, std::memory_order_relaxed); }
    /** Enters an editor-ring message in the MIDI monitor (at most 12 per block). */
    void addToMidiMonitor (const juce::MidiMessage& message) noexcept;

    // Published values.
    std::atomic<float> outputPeak { 0.0f }, outputLeft { 0.0f }, outputRight { 0.0f };
    std::array<float, scopeRingSize> scopeOutput {};
    std::array<float, scopeRingSize> scopeVoice {};
    /** Entries written since start (the slot is the count modulo the ring size); 64 bits so that
        it never wraps in a session. */
    std::atomic<uint64_t> scopeWriteCounter { 0 };
    std::atomic<int> lastPressure { 127 }, lastSlide { 64 }, lastPan { 64 }, lastPitchWheel { 8192 };
    std::array<std::atomic<uint64_t>, 2> heldNoteMask {};
    std::array<std::atomic<float>, 16> soundingPitch {};
    std::atomic<uint32_t> soundingChannelMask { 0 };
    std::array<uint8_t, monitorCapacity> monitorKind {}, monitorFirst {}, monitorSecond {};
    std::atomic<int> monitorCount { 0 };

private:
    void addVoiceSample (float sample) noexcept;

    float scopeAccumulator = 0.0f;
    int scopeCount = 0;
    // The voice input arrives for the whole block before the block's output is measured. It is
    // cut into groups of 16 samples at the same places as the output, and each output point
    // takes the group heard at its own samples, so that the two rings line up sample for sample
    // (one mean of the whole block would fill one point per block and leave the rest 0, which no
    // correlation can match).
    float voiceSum = 0.0f;
    int voiceCount = 0;
    std::array<float, scopeRingSize> voiceGroups {};
    int voiceGroupsWritten = 0, voiceGroupsRead = 0;
    bool voiceBlockStarted = false;
};

} // namespace glimmerkey::processor
