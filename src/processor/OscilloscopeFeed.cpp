/*
 * Keeps two sample rings filled on the audio thread for lock-free copying by a reader, and follows
 * outgoing MIDI to publish note frequencies. Feed claims a block's samples, writes them, then
 * counts them as written; copyLatest starts from the written count and checks the claim afterwards
 * to detect being overtaken. The pitch half keeps one note and one bend per channel, and follow
 * publishes the result once per call, after reading the whole block.
 */
#include "processor/OscilloscopeFeed.h"

#include "instruments/BuiltInSynth.h"

#include <cmath>

namespace glimmerkey::processor
{

void OscilloscopeFeed::feed (const juce::AudioBuffer<float>& audio, int numSamples, double startBeat, bool isPlaying,
                             double tempo, double sampleRate) noexcept
{
    const uint32_t start = position;
    const int channels = audio.getNumChannels();
    if (channels > 0 && numSamples > 0)
    {
        // The claim must be visible before any sample is overwritten: the fence orders it ahead of
        // the ring stores, so a copy that picked up a new sample also sees the raised claim.
        samplesClaimed.store (samplesWritten.load (std::memory_order_relaxed) + (uint64_t) numSamples,
                              std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        const float* left = audio.getReadPointer (0);
        const float* right = audio.getReadPointer (channels > 1 ? 1 : 0);
        for (int i = 0; i < numSamples; ++i)
        {
            ringA[position].store (left[i], std::memory_order_relaxed);
            ringB[position].store (right[i], std::memory_order_relaxed);
            position = (position + 1) % (uint32_t) ringSize;
        }
    }
    // After a block without samples the claim still equals the written count, so this store
    // changes nothing.
    samplesWritten.store (samplesClaimed.load (std::memory_order_relaxed), std::memory_order_release);
    blockStartBeat.store (startBeat, std::memory_order_relaxed);
    playing.store (isPlaying, std::memory_order_relaxed);
    writePosition.store (position, std::memory_order_relaxed);
    blockStartPosition.store (start, std::memory_order_release);

    if (! isPlaying)
        return;
    const double beatLine = std::ceil (startBeat - 1e-9);
    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    const double offset = std::round ((beatLine - startBeat) * 60.0 / std::max (1.0, tempo) * rate);
    // A line that rounds onto the first sample of the next block is marked there, once.
    if (offset >= 0.0 && offset < numSamples && beatLine != lastMarkedBeat)
    {
        // Starts as NaN, which differs from every number, so the first line is always marked.
        lastMarkedBeat = beatLine;
        beatMarkerPosition.store ((start + (uint32_t) offset) % (uint32_t) ringSize, std::memory_order_relaxed);
        // Raised after the position is stored, so a reader that acquires the new count finds its
        // position too.
        beatMarkerCounter.fetch_add (1, std::memory_order_release);
    }
}

OscilloscopeFeed::Copy OscilloscopeFeed::copyLatest (float* a, float* b, int count) const noexcept
{
    Copy copy;
    // Half the ring at most, which leaves the writer at least 8192 samples of room before it
    // reaches the copied stretch.
    count = juce::jlimit (0, ringSize / 2, count);
    const auto writtenBefore = samplesWritten.load (std::memory_order_acquire);
    copy.endPosition = (uint32_t) (writtenBefore % (uint64_t) ringSize);
    copy.blockStartBeat = blockStartBeat.load (std::memory_order_relaxed);
    copy.playing = playing.load (std::memory_order_relaxed);
    copy.beatMarkerCounter = beatMarkerCounter.load (std::memory_order_acquire);
    copy.beatMarkerPosition = beatMarkerPosition.load (std::memory_order_relaxed);
    copy.count = (int) std::min<uint64_t> ((uint64_t) count, writtenBefore);

    // Adding ringSize first keeps the unsigned subtraction from wrapping: end 100 and count 512
    // give 15972.
    const auto first = (copy.endPosition + (uint32_t) ringSize - (uint32_t) copy.count) % (uint32_t) ringSize;
    for (int i = 0; i < copy.count; ++i)
    {
        const auto at = (first + (uint32_t) i) % (uint32_t) ringSize;
        a[i] = ringA[at].load (std::memory_order_relaxed);
        b[i] = ringB[at].load (std::memory_order_relaxed);
    }
    std::atomic_thread_fence (std::memory_order_acquire);
    // The copied stretch is intact while the writer has not come round to its first sample.
    const auto claimedAfter = samplesClaimed.load (std::memory_order_relaxed);
    // With 4096 samples copied, the writer may claim up to 12288 more before the oldest copied one
    // is at risk.
    copy.complete = claimedAfter - writtenBefore + (uint64_t) copy.count <= (uint64_t) ringSize;
    return copy;
}

//==============================================================================
double LockNotePitch::frequencyOf (double pitch) noexcept
{
    return 440.0 * std::pow (2.0, (pitch - 69.0) / 12.0);
}

double LockNotePitch::builtInSynthOffset (const BuiltInSynth& synth) noexcept
{
    double lowest = 0.0;
    bool any = false;
    auto consider = [&] (double pitch) {
        // The first candidate replaces the initial 0, so a lone layer at +12 gives 12, not 0.
        lowest = any ? std::min (lowest, pitch) : pitch;
        any = true;
    };
    for (int layer = 0; layer < 2; ++layer)
        if (synth.isLayerOn (layer))
            consider (12.0 * synth.layerOctave (layer) + synth.layerSemitone (layer) + synth.layerFine (layer) / 100.0);
    if (synth.isSubOn())
        consider (12.0 * synth.subOctave());
    return 12.0 * std::log2 (synth.tuning() / 440.0) + synth.semitone() + 12.0 * synth.octave() + lowest;
}

void LockNotePitch::publishLast (double offsetSemitones) noexcept
{
    // Needs lastChannel to be 0 or more; follow calls this only once a note-on has set it.
    const auto& c = channels[(size_t) lastChannel];
    current.lastNoteHz = (float) frequencyOf (c.bend + c.note + offsetSemitones);
}

void LockNotePitch::follow (const juce::MidiBuffer& output, double offsetSemitones, const BendRanges& ranges) noexcept
{
    for (const auto metadata : output)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes < 3)
            continue;
        const int channel = (data[0] & 0x0F) + 1;
        if (channel > 15)
            continue;
        auto& c = channels[(size_t) channel - 1];
        const int type = data[0] & 0xF0;
        if (type == 0x90 && data[2] > 0)
        {
            c.sounding = true;
            // One note per channel: a second note-on replaces the first, whose later note-off no
            // longer matches and is ignored.
            c.note = data[1];
            lastChannel = channel - 1;
            publishLast (offsetSemitones);
        }
        else if ((type == 0x80 || type == 0x90) && c.note == data[1])
            c.sounding = false;
        else if (type == 0xE0)
        {
            const int value = data[1] | (data[2] << 7);
            const double range = (ranges.monoMode && channel == 1) ? ranges.mono : ranges.mpe;
            // The centre 8192 gives 0; 12288 with a range of 48 gives +24 semitones.
            c.bend = (value - 8192) / 8192.0 * range;
            if (lastChannel == channel - 1 && c.sounding)
                publishLast (offsetSemitones);
        }
    }

    // Recomputed from every channel, since a release or a bend can move either end. With nothing
    // sounding both become 0, while lastNoteHz keeps its value.
    double lowest = 0.0, highest = 0.0;
    bool any = false;
    for (const auto& c : channels)
        if (c.sounding)
        {
            const double hz = frequencyOf (c.bend + c.note + offsetSemitones);
            lowest = any ? std::min (lowest, hz) : hz;
            highest = any ? std::max (highest, hz) : hz;
            any = true;
        }
    current.lowestHz = (float) lowest;
    current.highestHz = (float) highest;
    published.publish (current);
}

void LockNotePitch::clear() noexcept
{
    // Bends return to centre along with the notes.
    channels = {};
    lastChannel = -1;
}

} // namespace glimmerkey::processor
