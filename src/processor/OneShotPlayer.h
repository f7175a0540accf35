#pragma once

#include "instruments/RetiringSlot.h"
#include "platform/SupersedingLoads.h"
#include "voice/engine/PercussiveTriggerEvent.h"
#include "voice/triggers/TriggerSample.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace glimmerkey::processor
{

/** Eight voices playing one-shot samples: drum-kit pads 0..7, started by the percussive hits the
    voice analysis fires, and the voice panel's audition sample 8. Each buffer's sound is handed
    to the audio thread whole (a RetiringSlot): the message thread, or the player's own decoding
    thread, publishes a new one and the audio thread takes it at its next block without a lock
    or an allocation, a voice still playing the replaced sound stopping there. Voice starts from
    the message thread go under the spin flag, which the audio thread only tries. */
class OneShotPlayer
{
public:
    static constexpr int numBuffers = 9;
    static constexpr int numVoices = 8;
    /** Reads a pad's sample file at a rate (voice::loadTriggerSampleFile). */
    using Decoder = std::function<std::optional<voice::TriggerSample> (const juce::String& path, double rate, juce::String* problem)>;

    /** Plays the pads of the hits published in `hits`. */
    explicit OneShotPlayer (const voice::PercussiveTriggerEvent& hits) noexcept : triggerEvent (hits) {}

    /** Message thread: starts a buffer on the first idle voice, else on the one that has played longest. */
    void startOneShot (int bufferIndex, float gain, bool exclusive) noexcept;
    /** Audio thread: consumes start requests and trigger events, then mixes the voices. */
    void process (juce::AudioBuffer<float>& audio, int numSamples) noexcept;

    /** Message thread: replaces a buffer's sample (empty: none); a pad load still decoding for it
        is given up. */
    void setBuffer (int index, const juce::AudioBuffer<float>& sample);
    /** Any thread: decodes the file for pad `pad` (0..7) at `rate` on the player's own thread and
        puts it in the pad's buffer once decoded, so a long file never holds up the caller; until
        then the pad plays what it had. A later load or sample for the pad wins over it. Returns
        at once: empty, or why the file is refused before anything is read (not found, a pipe or a
        device, too large), the pad and any load under way for it then untouched. `done` runs on
        the decoding thread when the load ends (not for a load that had not started when the
        player goes). */
    juce::String loadPadInBackground (int pad, const juce::String& path, double rate, voice::TriggerSampleLoaded done = {});
    /** Whether a pad's load is under way. */
    bool isLoadingPad (int pad) const { return padLoads.isLoading (pad); }
    /** The decoding step of pad loads (tests hold it to see a caller return before it ends). */
    void setDecoder (Decoder d) { decoder = std::move (d); }

    int bufferLength (int index) const noexcept { return lengths[(size_t) index].load(); }
    int voiceBuffer (int voice) const noexcept { return voices[(size_t) voice].buffer; }
    int voicePosition (int voice) const noexcept { return voices[(size_t) voice].position; }

    /** The voice panel's audition: a buffer index to start at gain 0.9, alone, at the next block. */
    std::atomic<int> startRequest { -1 };

private:
    /** A buffer's sound as the audio thread takes it; `serial` tells a replaced one apart. */
    struct Sound
    {
        juce::AudioBuffer<float> audio;
        juce::uint64 serial = 0;
    };
    struct Voice
    {
        int buffer = -1;
        int position = 0;
        float gain = 0.0f;
        juce::uint64 serial = 0; ///< the sound it plays; 0 until its first block takes one
    };

    void startLocked (int bufferIndex, float gain, bool exclusive) noexcept;
    bool tryLock() noexcept;
    void lock() noexcept;
    void unlock() noexcept { spin.store (false, std::memory_order_release); }
    /** Writer side (message or decoding thread): makes `audio` the buffer's sound. */
    void publish (int index, juce::AudioBuffer<float>&& audio);

    std::array<instruments::RetiringSlot<const Sound>, numBuffers> sounds;
    std::array<std::atomic<int>, numBuffers> lengths {};
    std::mutex soundWriters; ///< the message thread and the decoding thread both publish
    juce::uint64 lastSerial = 0;
    std::array<Voice, numVoices> voices;
    std::atomic<bool> spin { false };
    const voice::PercussiveTriggerEvent& triggerEvent;
    int lastTriggerCounter = 0;
    Decoder decoder = [] (const juce::String& path, double rate, juce::String* problem) {
        return voice::loadTriggerSampleFile (path, rate, problem);
    };
    /** Last, so it goes first: its running load publishes into the sounds above. */
    platform::SupersedingLoads padLoads { numVoices };
};

/** The round-trip test tone of the latency test: 1 kHz, faded over its last 2 ms. */
class TestTone
{
public:
    /** Any thread: starts a tone of the given number of samples (the latency test asks for
        0.2 s) at the next block. */
    void start (int samples) noexcept { startRequest.store (juce::jmax (0, samples)); }
    /** What is left of the tone, counting a start not yet taken. */
    int remainingSamples() const noexcept
    {
        const int requested = startRequest.load();
        return requested >= 0 ? requested : remaining.load();
    }
    /** Audio thread: adds the tone to the first samples of the block. */
    void process (juce::AudioBuffer<float>& audio, int numSamples, double sampleRate) noexcept;

private:
    std::atomic<int> startRequest { -1 };
    std::atomic<int> remaining { 0 }; ///< written by the audio thread only
    double phase = 0.0;
};

} // namespace glimmerkey::processor
