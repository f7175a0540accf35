/*
 * Condenses each block's sound and MIDI into atomics and small fixed arrays that another thread
 * can poll. For the scope, a block's voice samples must go in before feedScope, which pairs each
 * finished 16-sample output group with the matching voice group and then discards the rest. The
 * MIDI side keeps the latest expression values, a snapshot of the held keys, and a short message
 * list that fills until it is reset.
 */
#include "processor/OutputMonitors.h"

#include <cmath>

namespace glimmerkey::processor
{

float gainToDb (float gain, float floorDb) noexcept
{
    // The logarithm has no finite value at 0 and none below it, so these gains go straight to the
    // floor.
    if (gain <= 0.0f)
        return floorDb;
    return std::max (floorDb, 20.0f * std::log10 (gain));
}

OutputMonitors::OutputMonitors()
{
    for (auto& p : soundingPitch)
        p.store (0.0f);
}

void OutputMonitors::measureMeters (const juce::AudioBuffer<float>& audio, int numSamples) noexcept
{
    const int channels = audio.getNumChannels();
    if (channels == 0 || numSamples <= 0)
    {
        // An empty block clears the meters, which would otherwise stay at the previous block's
        // peaks.
        outputPeak.store (0.0f);
        outputLeft.store (0.0f);
        outputRight.store (0.0f);
        return;
    }
    float peak = 0.0f, left = 0.0f, right = 0.0f;
    for (int ch = 0; ch < channels; ++ch)
    {
        const float m = audio.getMagnitude (ch, 0, numSamples);
        // Covers every channel, so with more than two it can exceed both left and right.
        peak = std::max (peak, m);
        if (ch == 0)
            left = m;
        if (ch == 1)
            right = m;
    }
    outputPeak.store (peak);
    outputLeft.store (left);
    outputRight.store (channels >= 2 ? right : left);
}

void OutputMonitors::feedScope (const juce::AudioBuffer<float>& audio, int numSamples) noexcept
{
    // Only channel 0 feeds the output ring. Without channels the loop is skipped, but the voice
    // state below is still reset.
    const float* samples = audio.getNumChannels() > 0 ? audio.getReadPointer (0) : nullptr;
    for (int i = 0; samples != nullptr && i < numSamples; ++i)
    {
        scopeAccumulator += samples[i];
        // A block of 100 samples completes six groups and carries 4 samples into the next block.
        if (++scopeCount < 16)
            continue;
        const auto counter = scopeWriteCounter.load (std::memory_order_relaxed);
        const auto slot = (size_t) (counter % (uint64_t) scopeRingSize);
        scopeOutput[slot] = scopeAccumulator * 0.0625f;
        // A missing voice group is entered as 0, so both rings advance together under the one
        // counter.
        scopeVoice[slot] = voiceGroupsRead < voiceGroupsWritten ? voiceGroups[(size_t) voiceGroupsRead++] : 0.0f;
        // Released after both slots are filled: a reader that acquires the counter finds the point
        // it counts.
        scopeWriteCounter.store (counter + 1, std::memory_order_release);
        scopeAccumulator = 0.0f;
        scopeCount = 0;
    }
    // Groups left over belong to no output point of this block: keeping them would shift the
    // voice ring against the output for good.
    voiceGroupsWritten = voiceGroupsRead = 0;
    // Makes the next voice sample check its alignment with the output again.
    voiceBlockStarted = false;
}

void OutputMonitors::addVoiceSample (float sample) noexcept
{
    if (! voiceBlockStarted)
    {
        // The block's first voice sample sits at the output's first sample: resume the group the
        // output carries over, counting samples the voice did not deliver as silence.
        voiceBlockStarted = true;
        // If the output carries 4 samples over and the voice count differs, the voice group also
        // starts at 4: its first mean is 12 real samples and 4 of silence. Equal counts keep the
        // partial sum.
        if (voiceCount != scopeCount)
        {
            voiceSum = 0.0f;
            voiceCount = scopeCount;
        }
    }
    voiceSum += sample;
    if (++voiceCount < 16)
        return;
    // Groups beyond the array's 4096 are dropped, yet the sum and count still restart, so the
    // grouping stays in step.
    if (voiceGroupsWritten < scopeRingSize)
        voiceGroups[(size_t) voiceGroupsWritten++] = voiceSum * 0.0625f;
    voiceSum = 0.0f;
    voiceCount = 0;
}

void OutputMonitors::addVoiceSamples (const float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        addVoiceSample (samples[i]);
}

void OutputMonitors::addVoiceSamples (const float* const* channels, int numChannels, int count) noexcept
{
    if (numChannels <= 0)
        return;
    // A mean rather than a sum: channels at 0.5 and 0.3 give 0.4. The return above rules out a
    // division by zero.
    const float scale = 1.0f / (float) numChannels;
    for (int i = 0; i < count; ++i)
    {
        float sum = 0.0f;
        for (int ch = 0; ch < numChannels; ++ch)
            sum += channels[ch][i];
        addVoiceSample (sum * scale);
    }
}

void OutputMonitors::captureLastExpression (const juce::MidiBuffer& engineOutput) noexcept
{
    for (const auto metadata : engineOutput)
    {
        const auto* data = metadata.data;
        // Two bytes are enough for channel pressure; the cases that read data[2] check for the
        // third themselves.
        if (metadata.numBytes < 2)
            continue;
        const int channel = (data[0] & 0x0F) + 1;
        if (channel < 2 || channel > 15)
            continue;
        switch (data[0] & 0xF0)
        {
            case 0xD0: lastPressure.store (data[1], std::memory_order_relaxed); break;
            case 0xB0:
                if (metadata.numBytes >= 3 && data[1] == 74)
                    lastSlide.store (data[2], std::memory_order_relaxed);
                else if (metadata.numBytes >= 3 && data[1] == 10)
                    lastPan.store (data[2], std::memory_order_relaxed);
                break;
            case 0xE0:
                // Low seven bits come first: bytes 0 and 64 give 8192, the centre.
                if (metadata.numBytes >= 3)
                    lastPitchWheel.store (data[1] | (data[2] << 7), std::memory_order_relaxed);
                break;
            default: break;
        }
    }
}

void OutputMonitors::publishSounding (const SoundingKeys& keys, const std::array<float, 17>& incomingBend,
                                      int bendRange) noexcept
{
    // One bit per note over two words: note 69 is bit 5 of the second. Channels are merged, so a
    // note held on two of them sets a single bit.
    uint64_t mask[2] = { 0, 0 };
    uint32_t channelMask = 0;
    // Nothing sounds in most blocks (stopped, or between notes): one look at the whole set
    // answers what two thousand looks at single keys would.
    const int lastChannel = keys.any() ? 16 : 0;
    for (int channel = 1; channel <= lastChannel; ++channel)
    {
        bool first = true;
        for (int note = 0; note < 128; ++note)
        {
            if (! keys.test ((size_t) ((channel << 8) | note)))
                continue;
            mask[note >> 6] |= uint64_t (1) << (note & 63);
            if (first)
            {
                // Notes are scanned upwards, so the channel's lowest held note sets its pitch:
                // range 48, bend 0.25 and note 60 give 72. Channels without a key keep their old
                // pitch, and only the channel mask tells them apart.
                soundingPitch[(size_t) channel - 1].store ((float) bendRange * incomingBend[(size_t) channel] + (float) note,
                                                           std::memory_order_relaxed);
                channelMask |= 1u << (channel - 1);
                first = false;
            }
        }
    }
    heldNoteMask[0].store (mask[0], std::memory_order_relaxed);
    heldNoteMask[1].store (mask[1], std::memory_order_relaxed);
    // Stored last with release, so a reader that acquires this mask also sees the pitches and note
    // masks stored before it.
    soundingChannelMask.store (channelMask, std::memory_order_release);
}

void OutputMonitors::addToMidiMonitor (const juce::MidiMessage& m) noexcept
{
    const int count = monitorCount.load (std::memory_order_relaxed);
    // When full, further messages are dropped until resetMidiMonitor empties the list.
    if (count >= monitorCapacity)
        return;
    // The defaults stand for messages no branch recognises: kind 6, with the channel in second.
    // Note-offs, wheel and pressure also leave the channel there.
    uint8_t kind = 6, first = 0, second = (uint8_t) m.getChannel();
    if (m.isNoteOn())
        kind = 1, first = (uint8_t) m.getNoteNumber(), second = m.getVelocity();
    else if (m.isNoteOff())
        kind = 2, first = (uint8_t) m.getNoteNumber();
    else if (m.isPitchWheel())
        kind = 3, first = (uint8_t) (m.getPitchWheelValue() >> 7);
    else if (m.isChannelPressure())
        kind = 4, first = (uint8_t) m.getChannelPressureValue();
    else if (m.isController())
        kind = 5, first = (uint8_t) m.getControllerNumber(), second = (uint8_t) m.getControllerValue();
    monitorKind[(size_t) count] = kind;
    monitorFirst[(size_t) count] = first;
    monitorSecond[(size_t) count] = second;
    // The count rises only after the three entries are written, so a reader that acquires it never
    // meets a half-filled row.
    monitorCount.store (count + 1, std::memory_order_release);
}

} // namespace glimmerkey::processor
