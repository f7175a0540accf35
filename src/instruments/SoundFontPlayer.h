#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>

/** The built-in SoundFont 2 player. Until the instrument is built it renders silence; it checks
    that a font file is a SoundFont 2 file, remembers it and keeps every setting, so the saved state
    round-trips and the processor's calls are in place. Settings are clamped as the player will. */
class SoundFontPlayer
{
public:
    SoundFontPlayer() = default;

    void prepare (double sampleRate, int blockSize) { this->sampleRate = sampleRate > 0.0 ? sampleRate : 44100.0; this->blockSize = blockSize; }
    /** Audio thread: renders the block's MIDI into the buffer. */
    void renderBlock (juce::AudioBuffer<float>&, const juce::MidiBuffer&) { renders.fetch_add (1, std::memory_order_release); }
    void setAutoBendRange (int range) { mpeBendRange = juce::jlimit (1, 96, range); }
    void setMonoBendRange (int range, bool monoMode) { monoBendRange = juce::jlimit (1, 96, range); monoBendMode = monoMode; }
    int renderCount() const noexcept { return renders.load(); }

    /** Loads a font; false (the previous font stays) when the file is not a SoundFont 2 file. */
    bool loadFile (const juce::File& file);
    /** Drops the font: no file, no presets. */
    void unload();
    bool isLoaded() const noexcept { return loaded; }
    /** The loaded font's full path (empty when none). */
    const juce::String& file() const noexcept { return loadedPath; }
    /** A restored font that could not be loaded, kept so the next save still names it. */
    void setFileName (const juce::String& path) { pending = path; }
    const juce::String& pendingPath() const noexcept { return pending; }
    int presetCount() const noexcept { return loaded ? numPresets : 0; }

    /** With a font the index is clamped to its presets, never below 0; the channels are set up again. */
    void selectPreset (int index);
    int getPresetIndex() const noexcept { return presetIndex.load(); }
    bool takeSettingsDirty() noexcept { return settingsDirty.exchange (false); }

    void setLevelDb (float db) { levelDb = juce::jlimit (-36.0f, 12.0f, db); settingsDirty = true; }
    void setPressureAmount (float v) { pressureAmount = juce::jlimit (0.0f, 1.0f, v); settingsDirty = true; }
    void setBendAuto (bool on) { bendAuto = on; settingsDirty = true; }
    void setFixedBendRange (double semitones) { fixedBendRange = juce::jlimit (1.0, 96.0, semitones); settingsDirty = true; }
    void setBendsMode (int mode) { bendsMode = juce::jlimit (0, 2, mode); settingsDirty = true; }
    void setPitchMode (int mode) { pitchMode = juce::jlimit (0, 1, mode); settingsDirty = true; }
    void setCrossfadeMs (float ms) { crossfadeMs = juce::jlimit (50.0f, 300.0f, ms); settingsDirty = true; }
    float getLevelDb() const noexcept { return levelDb.load(); }
    float getPressureAmount() const noexcept { return pressureAmount.load(); }
    bool getBendAuto() const noexcept { return bendAuto.load(); }
    double getFixedBendRange() const noexcept { return fixedBendRange.load(); }
    int getBendsMode() const noexcept { return bendsMode.load(); }
    int getPitchMode() const noexcept { return pitchMode.load(); }
    float getCrossfadeMs() const noexcept { return crossfadeMs.load(); }

private:
    std::atomic<int> mpeBendRange { 48 }, monoBendRange { 12 };
    std::atomic<bool> monoBendMode { false };
    std::atomic<int> renders { 0 };
    double sampleRate = 44100.0;
    int blockSize = 512;

    bool loaded = false;
    int numPresets = 0;
    juce::String loadedPath, pending;
    std::atomic<int> presetIndex { 0 };
    std::atomic<bool> settingsDirty { false };
    std::atomic<float> levelDb { 0.0f }, pressureAmount { 0.0f }, crossfadeMs { 50.0f };
    std::atomic<bool> bendAuto { true };
    std::atomic<double> fixedBendRange { 2.0 };
    std::atomic<int> bendsMode { 0 }, pitchMode { 0 };
};
