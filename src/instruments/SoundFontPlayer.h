#pragma once

#include "instruments/RetiringSlot.h"
#include "instruments/SoundFontControls.h"
#include "instruments/soundfont/SoundFontEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

/** The built-in SoundFont 2 player: loads a font on the message thread, swaps it in without
    blocking the render, and turns each block's MIDI (plain or MPE, 16 channels) into engine calls,
    with three ways of following pitch bends and optional sample switching while bending.

    Threads: loading, unloading, preset choice and the setters run on the message thread;
    renderBlock and the bend-range calls on the render thread (audio or offline), never waiting;
    the getters may run on any thread (a host saving its project): the font's path, pending path,
    preset count and loaded flag change together under one lock that only those callers take.
    prepare must not run while a block renders (the processor holds its lock for both). */
class SoundFontPlayer final : public glimmerkey::instruments::SoundFontControls
{
public:
    using Engine = glimmerkey::instruments::SoundFontEngine;

    SoundFontPlayer();
    ~SoundFontPlayer();

    /** The largest font file taken (1 GiB). */
    static constexpr juce::int64 maxFileBytes = 1073741824;
    /** "file is empty or over 1 GB" for a file size that is refused, else empty. */
    static juce::String fileSizeProblem (juce::int64 bytes);

    void prepare (double sampleRate, int maximumBlockSize);
    /** Render thread: renders the block's MIDI into the buffer's first two channels. */
    void renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi);
    /** Render thread, before each block: the processor's MPE bend range (1..96). */
    void setAutoBendRange (int semitones);
    /** Render thread, before each block: the one-channel bend range (1..96) and whether the
        processor's output is in that pitch-wheel mode. */
    void setMonoBendRange (int semitones, bool monoMode);
    juce::uint64 renderCount() const noexcept { return renders.load(); }
    /** Voices sounding after the last rendered block (any thread; informational). */
    int activeVoiceCount() const noexcept override { return soundingVoices.load (std::memory_order_relaxed); }
    /** Before an offline render, on its thread or under the processor lock: every sounding voice
        ends quickly and the tails are rendered away, so the render starts from silence with the
        channels at their defaults (wheel and pan centred, pedal up), the channel settings applied
        afresh and no note remembered. Nothing without a font. */
    void flushForRender();

    /** Loads a font; on failure the current font, file and preset stay and `error` gets the
        reason ("file not found", "file is empty or over 1 GB", "cannot read file", "not a
        SoundFont 2 file (.sf2; compressed .sf3 is not supported)", "the font has no presets",
        "out of memory"). */
    bool loadFile (const juce::File& file, juce::String* error = nullptr) override;
    /** The part of a load that reads the file: opens, parses and builds the presets, reserves
        the voices and the level table into a font no render sees yet. Touches no player, so any
        thread may run it. Null on failure, with `error` as loadFile gives it. */
    static std::unique_ptr<Engine> readFont (const juce::File& file, juce::String* error = nullptr);
    /** The part of a load that makes a font readFont gave (not null) current for `file`
        (message thread): a short swap under the lock; the font it replaces is freed once no
        render holds it. */
    void installFont (std::unique_ptr<Engine> engine, const juce::File& file);
    /** Drops the font: no file, no presets (the pending path stays). */
    void unload() override;
    /** Drops the font and keeps `path` as the pending font in one step, so a save made meanwhile
        never sees the player between the two. */
    void unloadKeepingPending (const juce::String& path);
    /** A restored font that could not be loaded, kept so the next save still names it. */
    void setFileName (const juce::String& path);
    /** Frees replaced fonts no render holds (also done by every load and unload). */
    void reclaimRetired() override;

    bool isLoaded() const override;
    /** The loaded font's full path (empty when none). */
    juce::String file() const;
    /** The loaded font's file name without its extension (empty when none). */
    juce::String fileName() const override;
    juce::String pendingPath() const;
    /** The loaded font's path and the pending path read together (what a save writes). */
    struct Paths
    {
        juce::String file, pending;
    };
    Paths paths() const;
    int presetCount() const override;
    /** Name, bank and number of preset `index` of the loaded font ("", -1 when out of range). */
    juce::String presetName (int index) const override;
    int presetBank (int index) const;
    int presetNumber (int index) const;
    /** The regions of preset `index` (a copy; empty when out of range). */
    std::vector<Engine::Region> presetRegions (int index) const;

    /** With a font the index is clamped to its presets, never below 0. */
    void selectPreset (int index) override;
    int getPresetIndex() const noexcept override { return presetIndex.load(); }

    void setLevelDb (float db) override;
    void setPressureAmount (float v) override { pressureAmount = juce::jlimit (0.0f, 1.0f, v); settingsDirty = true; }
    void setBendAuto (bool on) override { bendAuto = on; settingsDirty = true; }
    void setFixedBendRange (double semitones) override { fixedBendRange = juce::jlimit (1.0, 96.0, semitones); settingsDirty = true; }
    void setBendsMode (int mode) override { bendsMode = juce::jlimit (0, 2, mode); settingsDirty = true; }
    void setPitchMode (int mode) override { pitchMode = juce::jlimit (0, 1, mode); settingsDirty = true; }
    void setCrossfadeMs (float ms) override { crossfadeMs = juce::jlimit (50.0f, 300.0f, ms); settingsDirty = true; }
    float getLevelDb() const noexcept override { return levelDb.load(); }
    float getPressureAmount() const noexcept override { return pressureAmount.load(); }
    bool getBendAuto() const noexcept override { return bendAuto.load(); }
    double getFixedBendRange() const noexcept override { return fixedBendRange.load(); }
    /** The processor's MPE bend range the automatic bend follows. */
    double getAutoBendRange() const noexcept override { return autoBendRange.load(); }
    int getBendsMode() const noexcept override { return bendsMode.load(); }
    int getPitchMode() const noexcept override { return pitchMode.load(); }
    float getCrossfadeMs() const noexcept override { return crossfadeMs.load(); }

    /** Fonts replaced but still held by a render (memory checks). */
    std::size_t retiredFontCount() const;

private:
    struct Font
    {
        std::unique_ptr<Engine> engine;
        juce::uint64 serial = 0;
    };
    struct NoteSlot
    {
        int note = -1;
        float velocity = 0.0f;
    };

    /** Preset `index` of the current font; call with infoLock held. */
    const Engine::Preset* preset (int index) const;
    double bendRange (int channel) const noexcept;
    double channelBend (int channel) const noexcept;
    void applyChannelSettings (Engine& engine);
    void applyPendingSettings (const Font& font);
    void resetNoteTracking() noexcept;
    void applyBend (Engine& engine, int channel);
    void applyChannelGain (Engine& engine, int channel);
    void handleMidi (Engine& engine, const juce::uint8* data, int size);
    void renderSpan (Engine& engine, juce::AudioBuffer<float>& audio, int start, int end);
    /** Publishes no font and clears what names one; call with infoLock held. */
    void dropFont();

    // The message thread's side, read by any thread under infoLock.
    mutable std::mutex infoLock;
    glimmerkey::instruments::RetiringSlot<Font> fonts;
    juce::String loadedFile, loadedFileName, pending;
    int numPresets = 0;
    bool loaded = false;
    juce::uint64 nextSerial = 1;

    std::atomic<juce::uint64> renders { 0 };
    std::atomic<int> soundingVoices { 0 };
    std::atomic<int> presetIndex { 0 };
    std::atomic<bool> settingsDirty { true };
    std::atomic<float> levelDb { 0.0f }, targetGain { 1.0f }, pressureAmount { 0.0f }, crossfadeMs { 50.0f };
    std::atomic<bool> bendAuto { true };
    std::atomic<double> fixedBendRange { 2.0 }, autoBendRange { 48.0 }, monoBendRange { 12.0 };
    std::atomic<bool> monoMode { false };
    std::atomic<int> bendsMode { 0 }, pitchMode { 0 };

    // Set by prepare.
    double sampleRate = 44100.0;
    int blockSize = 0;
    std::vector<float> renderBuffer;

    // The render thread's own.
    float currentGain = 1.0f;
    juce::uint64 lastFontSerial = 0;
    int lastAppliedPreset = -1;
    int activeBendsMode = 0;
    std::array<float, 16> volume {}, expression {}, pressure {};
    std::array<std::array<NoteSlot, 8>, 16> noteSlots {};
    std::array<int, 16> pitchWheel {}, bendAnchor {}, keyOffset {};
};
