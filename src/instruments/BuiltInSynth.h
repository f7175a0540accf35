#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The built-in synthesiser. Until the instrument is built this keeps its settings (lock-free,
    each written whole) and renders silence; the processor's calls are all in place. */
class BuiltInSynth
{
public:
    BuiltInSynth() { layers[0].on = true; }

    void prepare (double sampleRate, int blockSize);
    /** Audio thread: renders the block's MIDI into the buffer. */
    void renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi);

    void setFilterCutoff (float hz) { cutoffHz = juce::jlimit (20.0f, 20000.0f, hz); }
    void setFilterResonance (float v) { resonance = juce::jlimit (0.0f, 1.0f, v); }
    void setAttack (float seconds) { attack = juce::jlimit (0.0f, 32.0f, seconds); }
    void setDecay (float seconds) { decay = juce::jlimit (0.0f, 32.0f, seconds); }
    void setSustain (float v) { sustain = juce::jlimit (0.0f, 1.0f, v); }
    void setRelease (float seconds) { release = juce::jlimit (0.0f, 32.0f, seconds); }
    void setUnisonDetune (int layer, float cents);
    void setLevelDb (float db) { levelDb = juce::jlimit (-60.0f, 6.0f, db); }
    void setMacroValue (int macro, float v);
    void setGlide (float seconds) { glide = juce::jlimit (0.0f, 2.0f, seconds); }
    void setFilterEnvAmount (float v) { filterEnvAmount = juce::jlimit (-4.0f, 4.0f, v); }
    void setFilterEnvAttack (float s) { filterEnvAttack = juce::jlimit (0.0f, 4.0f, s); }
    void setFilterEnvDecay (float s) { filterEnvDecay = juce::jlimit (0.0f, 4.0f, s); }
    void setFilterEnvSustain (float v) { filterEnvSustain = juce::jlimit (0.0f, 1.0f, v); }
    void setFilterEnvRelease (float s) { filterEnvRelease = juce::jlimit (0.0f, 4.0f, s); }
    void setVelocityAmount (float v) { velocityAmount = juce::jlimit (0.0f, 1.0f, v); }
    void setVelocityToCutoff (float v) { velocityToCutoff = juce::jlimit (0.0f, 3.0f, v); }

    /** Bend ranges of the MPE path and the one-channel pitch-wheel path. */
    void setBendRanges (int mpeRange, int monoRange, bool monoMode);
    void setTempo (double bpm) { tempo = bpm; }
    double getTempo() const noexcept { return tempo.load(); }

    // Tuning: what the oscilloscope's lock-note readout needs to know of the sounding pitch.
    void setOctave (int octaves) { octaveShift = juce::jlimit (-3, 3, octaves); }
    void setSemitone (int semitones) { semitoneShift = juce::jlimit (-24, 24, semitones); }
    /** Hz of A4 (MIDI note 69), 400..480. */
    void setFineTune (double hz) { referenceHz = juce::jlimit (400.0, 480.0, hz); }
    /** Layer 0 or below is A, above 0 is B. */
    void setLayerOn (int layer, bool on) { layers[layerIndex (layer)].on = on; }
    void setLayerPitch (int layer, int octaves, int semitones, double fineCents);
    void setSubOscillator (bool on, int shape, int octaves, float level);
    int octave() const noexcept { return octaveShift.load(); }
    int semitone() const noexcept { return semitoneShift.load(); }
    double tuning() const noexcept { return referenceHz.load(); }
    bool isLayerOn (int layer) const noexcept { return layers[layerIndex (layer)].on.load(); }
    int layerOctave (int layer) const noexcept { return layers[layerIndex (layer)].octave.load(); }
    int layerSemitone (int layer) const noexcept { return layers[layerIndex (layer)].semitone.load(); }
    double layerFine (int layer) const noexcept { return layers[layerIndex (layer)].fine.load(); }
    bool isSubOn() const noexcept { return subOn.load(); }
    int subOctave() const noexcept { return subOctaveShift.load(); }

    float getFilterCutoff() const noexcept { return cutoffHz.load(); }
    float getLevelDb() const noexcept { return levelDb.load(); }
    float getAttack() const noexcept { return attack.load(); }
    float getMacroValue (int macro) const noexcept;
    float getUnisonDetune (int layer) const noexcept;
    /** Number of blocks rendered (the audio thread's render counter). */
    int renderCount() const noexcept { return renders.load(); }

    /** Saved state. Until the synthesiser's own attributes are built, a restored state's synthesiser
        attributes (root attributes beginning with "bis", other than the SoundFont's "bisSf" and the
        sampler's "bisSmp" ones) and its "BisModRoutes" element are kept as read and written back
        unchanged. Message thread. */
    void saveStateAttributes (juce::XmlElement& root) const;
    /** The "BisModRoutes" element (empty when none was restored). */
    std::unique_ptr<juce::XmlElement> saveModRoutes() const;
    void loadState (const juce::XmlElement& root);
    /** True for a root attribute the synthesiser owns. */
    static bool isSynthAttribute (const juce::String& name);

private:
    struct LayerPitch
    {
        std::atomic<bool> on { false };
        std::atomic<int> octave { 0 }, semitone { 0 };
        std::atomic<double> fine { 0.0 };
    };
    static size_t layerIndex (int layer) noexcept { return layer > 0 ? 1 : 0; }

    std::atomic<int> octaveShift { 0 }, semitoneShift { 0 };
    std::atomic<double> referenceHz { 440.0 };
    std::array<LayerPitch, 2> layers;
    std::atomic<bool> subOn { false };
    std::atomic<int> subShape { 0 }, subOctaveShift { -1 };
    std::atomic<float> subLevel { 0.5f };

    std::atomic<float> cutoffHz { 20000.0f }, resonance { 0.0f }, attack { 0.005f }, decay { 0.2f }, sustain { 1.0f },
        release { 0.2f }, levelDb { -6.0f }, glide { 0.0f }, filterEnvAmount { 0.0f }, filterEnvAttack { 0.0f },
        filterEnvDecay { 0.2f }, filterEnvSustain { 1.0f }, filterEnvRelease { 0.2f }, velocityAmount { 1.0f },
        velocityToCutoff { 0.0f };
    std::array<std::atomic<float>, 2> unisonDetune {};
    std::array<std::atomic<float>, 4> macros {};
    std::atomic<int> mpeBendRange { 48 }, monoBendRange { 12 };
    std::atomic<bool> monoBendMode { false };
    std::atomic<double> tempo { 120.0 };
    std::atomic<int> renders { 0 };
    double sampleRate = 44100.0;
    int blockSize = 512;

    juce::StringPairArray keptAttributes { false };
    std::unique_ptr<juce::XmlElement> keptModRoutes;
};
