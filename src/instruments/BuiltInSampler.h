#pragma once

#include "instruments/RetiringSlot.h"
#include "instruments/BuiltInSamplerControls.h"
#include "instruments/sampler/SamplerParameters.h"
#include "instruments/sampler/SamplerVoice.h"
#include "instruments/sampler/SamplerZone.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

/** The built-in sampler: one audio file played across the keyboard by fifteen voices (fourteen
    shared by MIDI channel 1 and owned one each by channels 2 to 15, one for channel 16).

    The sound and its playback settings are one immutable `SamplerZone`, replaced as a whole by the
    message thread (load, unload, zone edits) while the render plays from the zone that was current
    when its block began; a replaced zone is freed as soon as no render holds it. The zone getters
    may run on any thread (a host saving its project): they read the current zone under the lock
    that every replacement takes, and `zoneValues` reads path and zone settings in one step.
    renderBlock runs on the render thread (audio or offline) and never waits; prepare must not run
    while a block renders (the processor holds its lock for both). */
class BuiltInSampler final : public glimmerkey::instruments::BuiltInSamplerControls
{
public:
    using Zone = glimmerkey::instruments::SamplerZone;

    /** The largest decoded sound taken: 1 GiB of float samples over the channels played. */
    static constexpr juce::int64 maxDecodedBytes = 1073741824;

    BuiltInSampler();
    ~BuiltInSampler();

    void prepare (double sampleRate, int maximumBlockSize = 0);
    /** Render thread: renders the block's MIDI into the buffer's first two channels. */
    void renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi);
    /** Render thread, at the start of every block: the member-channel (MPE) and channel-one ranges
        (each limited to 1..96) and whether channel one uses its own range (pitch-wheel output). */
    void setBendRanges (int mpeRange, int monoRange, bool monoMode);
    juce::uint64 renderCount() const noexcept { return renders.load(); }

    /** Decodes and installs a sound file. False, with the current sound and path unchanged, when
        the path is empty, missing or a folder, the file does not decode, or it is empty or too
        large to hold; `error` then gets the reason ("file not found", "not an audio file the
        sampler can read", "the file holds no audio", "the sample is over 1 GB decoded", "out of
        memory"). */
    bool loadSample (const juce::File& file, juce::String* error = nullptr) override;
    void unloadSample();

    /** What a saved sketch keeps of the sound beside its file: each value is applied as its
        setter applies it (a range only when its start lies before its end, the crossfade only
        when not negative). */
    struct SoundSettings
    {
        int rootNote = 60, loopMode = 0, loopStart = 0, loopEnd = 0, playStart = 0, playEnd = 0, crossfade = -1;
    };
    /** Decodes `file` and loads it with `settings` on a thread of the sampler's own, so that a
        long or slow file never holds up the caller (the message thread, while a sketch opens).
        Until it is in, saves name the file and the settings, and nothing sounds; a sound loaded or
        unloaded meanwhile, or a later call, wins over it. When the file cannot be decoded the
        sampler is left empty, as a failed load leaves it. `done` runs on the decoding thread
        once the load has ended, with the reason when the file could not be decoded (empty when
        it went in or was given up for a later one); a load not yet started when the sampler
        ends never runs. */
    void loadSampleInBackground (const juce::File& file, const SoundSettings& settings,
                                 std::function<void (const juce::String& problem)> done = {});
    /** Whether a background load is under way. */
    bool isLoadingInBackground() const;
    bool hasSample() const noexcept override { return sampleLoaded.load(); }
    /** The file of the current sound (empty when none). */
    juce::String getFilePath() const;
    /** Frees replaced zones no render holds (also done by every load, unload and edit). */
    void reclaimRetired();
    std::size_t retiredZoneCount() const;

    /** What a save writes of the sound: path and zone settings read together. */
    struct ZoneValues
    {
        juce::String filePath;
        int rootNote = 60, loopMode = 0, loopStart = 0, loopEnd = 0, playStart = 0, playEnd = 0, crossfade = 512;
    };
    ZoneValues zoneValues() const;

    // Zone edits: each publishes a new zone; nothing happens without a sound.
    void setRootNote (int note) override;
    void setLoopMode (int mode) override;
    void setLoopRange (int start, int end) override;
    void setPlayRange (int start, int end) override;
    void setLoopCrossfade (int samples) override;
    int rootNote() const override { return zoneValues().rootNote; }
    int loopMode() const override { return zoneValues().loopMode; }
    int loopStart() const { return zoneValues().loopStart; }
    int loopEnd() const { return zoneValues().loopEnd; }
    int playStart() const { return zoneValues().playStart; }
    int playEnd() const { return zoneValues().playEnd; }
    int loopCrossfade() const { return zoneValues().crossfade; }
    /** The zero crossing nearest `position` in the current sound (the position without one). */
    int findZeroCrossing (int position) const;
    /** The current zone, shared so it stays valid while the caller reads it (null without sound). */
    std::shared_ptr<const Zone> currentZone() const override;

    // Sound settings, read by every voice at its next span.
    void setLevel (float db) override;
    void setOctave (int octaves) override { params.octave = juce::jlimit (-3, 3, octaves); }
    void setSemitone (int semitones) override { params.semitone = juce::jlimit (-24, 24, semitones); }
    void setInterpolation (int mode) override { params.interpolation = mode; }
    void setAttack (double seconds) override { params.attack = seconds; }
    void setHold (double seconds) override { params.hold = seconds; }
    void setDecay (double seconds) override { params.decay = seconds; }
    void setSustain (double level) override { params.sustain = level; }
    void setRelease (double seconds) override { params.release = seconds; }
    void setFilterEnabled (bool on) override { params.filterOn = on; }
    void setFilterType (int type) override { params.filterType = type; }
    void setFilterCutoff (double hz) override { params.cutoff = juce::jlimit (20.0, 20000.0, hz); }
    void setFilterResonance (double v) override { params.resonance = juce::jlimit (0.0, 1.0, v); }
    void setFilterDrive (double v) override { params.drive = juce::jlimit (0.0, 1.0, v); }
    void setFilterMix (double v) override { params.filterMix = juce::jlimit (0.0, 1.0, v); }
    float getLevel() const noexcept override { return levelDb.load(); }
    int getOctave() const noexcept override { return params.octave.load(); }
    int getSemitone() const noexcept override { return params.semitone.load(); }
    int getInterpolation() const noexcept override { return params.interpolation.load(); }
    double getAttack() const noexcept override { return params.attack.load(); }
    double getHold() const noexcept override { return params.hold.load(); }
    double getDecay() const noexcept override { return params.decay.load(); }
    double getSustain() const noexcept override { return params.sustain.load(); }
    double getRelease() const noexcept override { return params.release.load(); }
    bool isFilterEnabled() const noexcept override { return params.filterOn.load(); }
    int getFilterType() const noexcept override { return params.filterType.load(); }
    double getFilterCutoff() const noexcept override { return params.cutoff.load(); }
    double getFilterResonance() const noexcept override { return params.resonance.load(); }
    double getFilterDrive() const noexcept { return params.drive.load(); }
    double getFilterMix() const noexcept override { return params.filterMix.load(); }

    /** Voice i (0..13 channel one and channels 2..15, 14 channel 16), for inspection. */
    const glimmerkey::instruments::SamplerVoice& voice (int i) const { return *voices[(std::size_t) i]; }
    int roundRobinIndex() const noexcept { return roundRobin; }

private:
    static constexpr int polyVoices = 14;
    static constexpr int channel16Voice = 14;

    /** Copies the current zone, lets `change` edit the copy and publishes it. */
    template <typename Change>
    void editZone (Change change);
    void publish (std::shared_ptr<const Zone> zone);
    /** The sound a background load is decoding: what saves name until it is in. */
    struct ExpectedSound
    {
        juce::uint64 ticket = 0;
        ZoneValues values;
    };
    /** Decodes on the calling thread; false when `ticket` was given up meanwhile. */
    void decodeExpected (juce::uint64 ticket, const juce::File& file, const SoundSettings& settings,
                         const std::function<void (const juce::String&)>& done);
    void handleMidi (const juce::uint8* data, int size);
    void renderVoices (float* left, float* right, int start, int end);

    mutable std::mutex zoneLock;
    glimmerkey::instruments::RetiringSlot<const Zone> zones;
    /** Under zoneLock: the background load the saves name until it is in. */
    std::optional<ExpectedSound> expected;
    juce::uint64 lastTicket = 0;
    /** Made at the first background load; its one thread decodes. Ended (its job given up
        between two chunks of the file) before the sampler's other members. */
    std::unique_ptr<juce::ThreadPool> decodeThread;
    std::atomic<bool> sampleLoaded { false };

    glimmerkey::instruments::SamplerParameters params;
    std::array<std::unique_ptr<glimmerkey::instruments::SamplerVoice>, 15> voices;
    std::atomic<float> levelDb { 0.0f }, targetGain { 1.0f };
    float currentGain = 1.0f;
    std::atomic<double> memberBendRange { 48.0 }, channelOneBendRange { 12.0 };
    std::atomic<bool> useChannelOneBendRange { false };
    std::array<int, polyVoices> polyNotes {};
    int roundRobin = 0;
    double channelOneBend = 0.0, channelOnePressure = 0.0;
    double sampleRate = 44100.0;
    std::atomic<juce::uint64> renders { 0 };
};
