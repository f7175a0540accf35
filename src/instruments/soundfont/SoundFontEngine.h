#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>
#include <memory>
#include <vector>

namespace glimmerkey::instruments
{
/** Leaves new elements uninitialised: the sample pool is read straight over its new elements, so
    zero-filling a few hundred megabytes first would only cost time. */
template <typename T>
struct UninitialisedAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator (const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct (U* p) noexcept { ::new (static_cast<void*> (p)) U; }
    template <typename U, typename... Args>
    void construct (U* p, Args&&... args) { ::new (static_cast<void*> (p)) U (std::forward<Args> (args)...); }
};

/** A loaded SoundFont 2 font and the voices and MIDI channels that play it (one handle per font).

    The font half (presets, regions, the sample pool, the level table) is built by loading and
    never changes after it. The playing half (channels, voices, switching state) belongs to the
    one thread that renders: nothing inside is locked.

    The sample pool keeps the file's 16-bit samples as they are and scales them on reading
    (x / 32767): a float copy would double a large font's memory (a 150 MB font would hold 300 MB
    of floats besides), and the scale is one multiply per read. */
class SoundFontEngine
{
public:
    /** Times in seconds after loading (hold and decay stay timecents while their keynumTo value is
        non-zero, converted per note); sustain a level 0..1. */
    struct EnvelopeParams
    {
        float delay = -12000.0f, attack = -12000.0f, hold = -12000.0f, decay = -12000.0f, sustain = 0.0f,
              release = -12000.0f, keynumToHold = 0.0f, keynumToDecay = 0.0f;
    };

    /** A playable region: one instrument zone with its sample, combined with one preset zone. */
    struct Region
    {
        int32_t loopMode = 0; ///< 0 none, 1 continuous, 2 loop while held then play on
        uint32_t sampleRate = 0;
        uint8_t loKey = 0, hiKey = 127, loVel = 0, hiVel = 127;
        uint32_t group = 0;
        uint32_t offset = 0, end = 0, loopStart = 0, loopEnd = 0; ///< positions in the sample pool
        /** Coarse tune (semitones), fine tune (cents), root key, key tracking (cents per key). */
        int32_t transpose = 0, tune = 0, pitchKeycenter = -1, pitchKeytrack = 100;
        /** The sample header's correction in cents: where the recording sits against its root key,
            so key tracking scales it with the key's distance from the root. */
        int32_t pitchCorrection = 0;
        float attenuation = 0.0f, pan = 0.0f;
        EnvelopeParams ampEnv, modEnv;
        int32_t initialFilterQ = 0, initialFilterFc = 13500;
        int32_t modEnvToPitch = 0, modEnvToFilterFc = 0, modLfoToFilterFc = 0, modLfoToVolume = 0;
        float delayModLfo = -12000.0f;
        int32_t freqModLfo = 0, modLfoToPitch = 0;
        float delayVibLfo = -12000.0f;
        int32_t freqVibLfo = 0, vibLfoToPitch = 0;
        /** The amounts of the modulators the engine plays (a zone's own modulator of the same kind
            sets them): velocity to attenuation (centibels, negative concave), velocity to the
            filter's cutoff (cents, negative linear), mod wheel to the vibrato's pitch depth (cents,
            linear). The first and last are the format's default modulators. Velocity to cutoff is
            not among the defaults of the format's 2.04 revision (the earlier one listed it, with a
            second source that made no sense): a font that wants soft notes duller says so itself,
            by its own modulator or, as most General MIDI fonts do, by velocity-split zones with
            lower cutoffs, which the old default closed a second time. */
        float velocityToAttenuation = 960.0f, velocityToFilterFc = 0.0f, modWheelToVibrato = 50.0f;

        /** The key at which the sample sounds at its recorded speed (under key tracking of 100,
            the only one sample switching plays). */
        double rootPitch() const noexcept { return pitchKeycenter - transpose - (tune + pitchCorrection) / 100.0; }
        bool loops() const noexcept { return loopMode != 0 && loopStart < loopEnd; }
    };

    struct Preset
    {
        std::array<char, 20> name {};
        uint16_t presetNumber = 0, bank = 0;
        std::vector<Region> regions;
    };

    struct VoiceEnvelope
    {
        enum Segment : uint8_t { none, delay, attack, hold, decay, sustain, release, done };
        uint8_t segment = none;
        bool exponential = false, amplitude = false;
        uint8_t velocity = 0;
        float level = 0.0f, slope = 0.0f;
        /** The modulation envelope's attack: how far through it (0..1, moving by `slope`), of
            which `level` is the convex curve. */
        float attackProgress = 0.0f;
        int32_t samplesUntilNext = 0;
        EnvelopeParams parameters;
        /** An exponential segment's factor over `factorSamples` samples at `factorSlope`. */
        float factor = 1.0f, factorSlope = 0.0f;
        int32_t factorSamples = 0;

        bool releasing() const noexcept { return segment >= release; }
    };

    /** A biquad low-pass run in direct form I: z1, z2 hold the last two outputs, x1, x2 the last
        two inputs. */
    struct Lowpass
    {
        double inverseQ = 1.0, a0 = 0.0, a1 = 0.0, b1 = 0.0, b2 = 0.0, z1 = 0.0, z2 = 0.0, x1 = 0.0, x2 = 0.0;
        bool active = false;
        double cents = -1.0e9; ///< the cutoff the render last computed the coefficients for
    };

    struct Lfo
    {
        int32_t samplesUntilStart = 0;
        float level = 0.0f, step = 0.0f;
    };

    struct Channel
    {
        uint16_t presetIndex = 0, bank = 0, pitchWheel = 8192, midiPan = 8192, midiVolume = 16383,
                 midiExpression = 16383, midiRpn = 0xffff, dataAndSustain = 0;
        float panOffset = 0.0f, gainDb = 0.0f, pitchRange = 2.0f, tuning = 0.0f;
        uint8_t modWheel = 0;

        bool sustainDown() const noexcept { return (dataAndSustain & 0x4000) != 0; }
    };

    struct Voice
    {
        int32_t presetIndex = -1; ///< -1: a free slot
        int32_t key = 0, channel = 0, held = 0;
        const Region* region = nullptr;
        double pitchCents = 0.0, outputFactor = 0.0, position = 0.0;
        float noteGainDb = 0.0f, panLeft = 0.0f, panRight = 0.0f;
        uint32_t playIndex = 0;
        uint32_t loopStart = 0, loopEnd = 0;
        VoiceEnvelope ampEnv, modEnv;
        Lowpass lowpass;
        Lfo modLfo, vibLfo;
        /** The velocity's move of the filter's cutoff, and the vibrato's depth with the mod wheel (cents). */
        float filterFcOffset = 0.0f, vibratoCents = 0.0f;
        float velocity = 0.0f;
        int32_t layer = 0;
        int32_t switchCooldown = 0;
        float crossfadePos = 0.0f, crossfadeStep = 0.0f, correlation = 0.0f;
        int8_t crossfadeState = 0; ///< 0 none, 1 fading in, -1 fading out
        float gainCorrectionDb = 0.0f;

        bool isFree() const noexcept { return presetIndex < 0; }
        bool loops() const noexcept { return loopStart < loopEnd; }
    };

    /** A source of the file's bytes: `read` returns the bytes delivered (0 = failure), `skip`
        fails without moving when it would pass the end. */
    struct Stream
    {
        std::function<int64_t (void* destination, int64_t bytes)> read;
        std::function<bool (int64_t bytes)> skip;
        int64_t length = -1; ///< total bytes when known: no chunk may claim more than is there
    };

    enum OutputMode : int32_t { interleaved = 0, blocks = 1, mono = 2 };

    //==============================================================================================
    /** Parses a SoundFont 2 file; null when it is not one or memory runs out. */
    static std::unique_ptr<SoundFontEngine> loadFromStream (Stream& stream);
    /** The level table for sample switching, built once; false with no samples or no memory. */
    bool buildLevelTable();

    // Loading fills these (the parser's side).
    std::vector<Preset> presets;
    std::vector<int16_t, UninitialisedAllocator<int16_t>> samples;
    std::vector<float> levelTable;

    int32_t presetCount() const noexcept { return (int32_t) presets.size(); }
    uint32_t sampleCount() const noexcept { return (uint32_t) samples.size(); }
    float sampleAt (uint32_t i) const noexcept { return samples[i] * (1.0f / 32767.0f); }

    //==============================================================================================
    // Output and pool settings, written by the player before it publishes the font and then by
    // its render thread only.
    /** 0: the pool grows on demand. Otherwise a full pool takes a voice over: the one furthest
        into its release, else the oldest sounding note. */
    int32_t maxVoices = 0;
    int32_t outputMode = interleaved;
    float outputSampleRate = 44100.0f;
    float globalGainDb = 0.0f;
    uint32_t switchingEnabled = 0;
    float crossfadeSeconds = 0.05f;

    /** Sizes the voice pool to `slots` free voices (kept when larger). False when memory runs out. */
    bool reserveVoices (int slots);
    int32_t voiceCount() const noexcept { return (int32_t) voices.size(); }
    const std::vector<Voice>& voicePool() const noexcept { return voices; }
    std::vector<Voice>& voicePool() noexcept { return voices; }
    int32_t channelCount() const noexcept { return (int32_t) channels.size(); }

    /** Render thread: the channel, creating the table up to it. Null when memory runs out or the
        number is negative. The player creates its 16 before publishing, so rendering never grows. */
    Channel* channel (int number);
    /** Every channel back to its defaults (wheel centred, pan centred, pedal up), the table kept. */
    void resetChannels() noexcept;
    int32_t activeChannel = 0;

    void noteOn (int presetIndex, int key, float velocity);
    /** The format's concave curve of a negative unipolar source 0..127 (its default velocity and
        volume curve): 0 at 127, rising to 1 as the value falls (1 at 0). */
    static float negativeConcave (int value) noexcept;
    /** A note's level from its velocity (1..127) by the region's velocity-to-attenuation amount, in dB. */
    static float velocityGainDb (const Region& region, int velocity) noexcept;
    /** The level the region's filter resonance takes off the passband, in dB (<= 0): half the
        resonance's height, so a resonant peak stands as far above the dry level as below it. */
    static float resonanceGainDb (const Region& region) noexcept;
    /** How far the velocity moves the region's filter cutoff, in cents. */
    static float velocityFilterOffset (const Region& region, int velocity) noexcept;
    /** The vibrato's pitch depth in cents with the mod wheel at 0..127. */
    static float vibratoDepth (const Region& region, int modWheel) noexcept;
    void channelNoteOff (int channel, int key);
    void channelControl (int channel, int controller, int value);
    void applyChannelPitch (int channel);
    void setChannelVolume (int channel, float linearGain);
    /** Clears and fills `n` frames in the output mode's layout (2n floats unless mono). */
    void renderFloat (float* buffer, int n);
    void endVoice (Voice& voice);
    void endVoiceQuick (Voice& voice);

    /** The channel's pitch shift in semitones: tuning plus the wheel's deflection. */
    static double channelShift (const Channel& c) noexcept;
    void calcPitchRatio (Voice& voice, double shiftSemitones) const noexcept;
    /** How far a voice's pitch may lie from its sample's root, in semitones. Past it a sample
        plays millions of its frames per output sample: nothing audible, and a read position so
        far past a short loop that no wrap of finite cost keeps its precision. */
    static constexpr double maxPitchShift = 256.0;
    /** The voice's read step at `cents` (its pitch with modulation), the pitch held to maxPitchShift. */
    static double stepAt (const Voice& voice, double cents) noexcept;
    /** Whether the 8-lane sample reads run where the processor has AVX2 (on by default). Tests
        turn them off to render through the 4-lane reads every other processor uses. Any thread. */
    static void allowWideReads (bool allowed) noexcept;
    /** Sample at a fractional position by linear interpolation (sample switching's reads). */
    float readSampleLinear (const Region& region, uint32_t loopStartPos, uint32_t loopEndPos, double position) const noexcept;
    /** Low-pass coefficients for a cutoff in absolute cents and a resonance in centibels (state
        kept): the resonance is the peak's height at the cutoff above the passband, 0 none (the
        flat, Butterworth response, 3 dB down at the cutoff). */
    static void setupLowpass (Lowpass& filter, double cents, int32_t filterQ, double rate) noexcept;
    /** Left and right gains of a pan value -0.5 (left) .. 0.5 (right). */
    static void panGains (float pan, float& left, float& right) noexcept;
    /** Crossfade gain of a switching voice at progress x. */
    static float crossfadeCurve (const Voice& voice, float x) noexcept;
    /** Hands a bent voice to the region recorded nearest its pitch; the new voice or null. */
    Voice* trySampleSwitch (Voice& voice, int n);

    /** The last sample switch in this render call, reused by the note's other layers. */
    struct SwitchCache
    {
        int32_t renderCounter = -1;
        uint32_t playIndex = 0;
        double offset = 0.0;
        float correlation = 0.0f;
    };
    SwitchCache lastSwitch;
    int32_t renderCounter = 0;
    uint32_t playIndexCounter = 0;

private:
    friend class SoundFontSampleSwitcher;

    void setupVoiceFromChannel (Voice& voice);
    Voice* takeSlot (const Region& region, int presetIndex, uint32_t stamp);
    /** The sounding voice a full pool gives up when none is in release; null when every voice
        belongs to note-on `stamp`. */
    Voice* oldestSounding (uint32_t stamp);
    /** A voice's render through one block, a sub-block at a time: what holds for the whole block,
        and what the current sub-block read (filtered in place, then scaled and mixed). */
    struct VoiceRun
    {
        Voice* voice = nullptr;
        bool filterFollows = false, pitchFollows = false, gainFollows = false, modEnvRuns = false, modLfoRuns = false,
             vibLfoRuns = false;
        bool finished = false;
        double step = 1.0;
        float gain = 1.0f;
        int produced = 0;
        float level = 0.0f, fade = 1.0f, fadeStep = 0.0f;
        float loudest = -1.0f; ///< the voice's loudest gain, once the silence check needed it
        float samples[64];
    };
    static constexpr int maxGroup = 4;
    void startRun (VoiceRun& run, Voice& voice) const noexcept;
    /** The sub-block's control work and its m samples read into the run (not yet filtered). */
    void readSubBlock (VoiceRun& run, int m) const noexcept;
    /** Scales and mixes what the sub-block read at `frame`; marks the run finished when the voice ended. */
    void finishSubBlock (VoiceRun& run, float* out, int frame, int blockLength) const noexcept;
    void renderVoice (Voice& voice, float* out, int n);
    /** Up to `maxGroup` voices through the block side by side: each does exactly what it does
        alone and mixes in the same order, but their filters' feedback chains, the render's
        longest, run at once. */
    void renderVoiceGroup (Voice* const* group, int count, float* out, int n);
    /** Reads up to m interpolated samples of the voice from its position on, moving it; the
        number read (fewer when the region ends). */
    int readSamples (Voice& voice, double step, float* out, int m) const noexcept;
    /** Brings a position that passed a looping voice's loop end back inside the loop. */
    static void wrapLoop (const Voice& voice, double& position) noexcept;
    /** Past its attack, the voice's envelope (in release, its whole output) is under -100 dB;
        `loudest` keeps `loudestGain` once it was needed (below 0: not yet). */
    static bool isSilent (const Voice& voice, float& loudest) noexcept;
    /** The voice's gain at its loudest: its note gain with the modulation LFO's whole swing. */
    static float loudestGain (const Voice& voice) noexcept;
    float interpolate (const Voice& voice, uint32_t i, float fraction) const noexcept;

    std::vector<Voice> voices;
    std::vector<Channel> channels;
};
} // namespace glimmerkey::instruments
