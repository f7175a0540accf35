#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>

/** The built-in sampler. Until the instrument is built it renders silence; it keeps the file it
    was given (only when the file decodes) and every setting, so the saved state round-trips and
    the processor's calls are in place. Settings are message-thread values. */
class BuiltInSampler
{
public:
    BuiltInSampler() = default;

    void prepare (double sampleRate, int blockSize) { this->sampleRate = sampleRate > 0.0 ? sampleRate : 44100.0; this->blockSize = blockSize; }
    /** Audio thread: renders the block's MIDI into the buffer. */
    void renderBlock (juce::AudioBuffer<float>&, const juce::MidiBuffer&) { renders.fetch_add (1, std::memory_order_release); }
    void setBendRanges (int mpeRange, int monoRange, bool monoMode) { mpeBendRange = juce::jlimit (1, 96, mpeRange); monoBendRange = juce::jlimit (1, 96, monoRange); monoBendMode = monoMode; }
    int renderCount() const noexcept { return renders.load(); }

    /** Installs a sound file; false (and nothing changes) when it does not decode. */
    bool loadSample (const juce::File& file);
    /** Forgets the file; the zone settings go back to their unloaded values. */
    void unloadSample();
    bool hasSample() const noexcept { return filePath.isNotEmpty(); }
    const juce::String& getFilePath() const noexcept { return filePath; }

    // Zone edits: nothing happens without a loaded file.
    void setRootNote (int note) { if (hasSample()) zone.rootNote = note; }
    void setLoopMode (int mode) { if (hasSample()) zone.loopMode = mode; }
    void setLoopRange (int start, int end) { if (hasSample()) { zone.loopStart = start; zone.loopEnd = end; } }
    void setPlayRange (int start, int end) { if (hasSample()) { zone.playStart = start; zone.playEnd = end; } }
    void setLoopCrossfade (int samples) { if (hasSample()) zone.crossfade = samples; }
    int rootNote() const noexcept { return hasSample() ? zone.rootNote : 60; }
    int loopMode() const noexcept { return hasSample() ? zone.loopMode : 0; }
    int loopStart() const noexcept { return hasSample() ? zone.loopStart : 0; }
    int loopEnd() const noexcept { return hasSample() ? zone.loopEnd : 0; }
    int playStart() const noexcept { return hasSample() ? zone.playStart : 0; }
    int playEnd() const noexcept { return hasSample() ? (zone.playEnd > 0 ? zone.playEnd : zone.length) : 0; }
    int loopCrossfade() const noexcept { return hasSample() ? zone.crossfade : 512; }

    // Sound settings.
    void setLevel (float db) { levelDb = db; }
    void setOctave (int octaves) { octave = juce::jlimit (-3, 3, octaves); }
    void setSemitone (int semitones) { semitone = juce::jlimit (-24, 24, semitones); }
    void setInterpolation (int mode) { interpolation = mode; }
    void setAttack (double seconds) { attack = seconds; }
    void setHold (double seconds) { hold = seconds; }
    void setDecay (double seconds) { decay = seconds; }
    void setSustain (double level) { sustain = level; }
    void setRelease (double seconds) { release = seconds; }
    void setFilterEnabled (bool on) { filterOn = on; }
    void setFilterType (int type) { filterType = type; }
    void setFilterCutoff (double hz) { filterCutoff = juce::jlimit (20.0, 20000.0, hz); }
    void setFilterResonance (double v) { filterResonance = juce::jlimit (0.0, 1.0, v); }
    void setFilterDrive (double v) { filterDrive = juce::jlimit (0.0, 1.0, v); }
    void setFilterMix (double v) { filterMix = juce::jlimit (0.0, 1.0, v); }
    float getLevel() const noexcept { return levelDb; }
    int getOctave() const noexcept { return octave; }
    int getSemitone() const noexcept { return semitone; }
    int getInterpolation() const noexcept { return interpolation; }
    double getAttack() const noexcept { return attack; }
    double getHold() const noexcept { return hold; }
    double getDecay() const noexcept { return decay; }
    double getSustain() const noexcept { return sustain; }
    double getRelease() const noexcept { return release; }
    bool isFilterEnabled() const noexcept { return filterOn; }
    int getFilterType() const noexcept { return filterType; }
    double getFilterCutoff() const noexcept { return filterCutoff; }
    double getFilterResonance() const noexcept { return filterResonance; }
    double getFilterDrive() const noexcept { return filterDrive; }
    double getFilterMix() const noexcept { return filterMix; }

private:
    struct Zone
    {
        int length = 0, rootNote = 60, loopMode = 0, loopStart = 0, loopEnd = 0, playStart = 0, playEnd = 0,
            crossfade = 512;
    };

    std::atomic<int> mpeBendRange { 48 }, monoBendRange { 12 };
    std::atomic<bool> monoBendMode { false };
    std::atomic<int> renders { 0 };
    double sampleRate = 44100.0;
    int blockSize = 512;

    juce::String filePath;
    Zone zone;
    float levelDb = 0.0f;
    int octave = 0, semitone = 0, interpolation = 1, filterType = 1;
    double attack = 0.005, hold = 0.0, decay = 0.1, sustain = 1.0, release = 0.05;
    bool filterOn = true;
    double filterCutoff = 20000.0, filterResonance = 0.0, filterDrive = 0.0, filterMix = 1.0;
};
