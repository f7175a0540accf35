#pragma once

#include "views/voice/VoiceEditorState.h"
#include "voice/triggers/TriggerSample.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace glimmerkey::voice
{
class GuidedSetup;
class VoiceInputControls;
class VoicePanelEngine;
struct VoiceProfile;
class VoiceProfileService;
} // namespace glimmerkey::voice

namespace glimmerkey::platform
{
class FileChooserPresenter;
} // namespace glimmerkey::platform

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::views
{
/** Everything the voice panel reaches outside itself, made by the window (or a test): the live
    recorder and engine it writes, the window's voice state, and the window services it calls.
    Empty callbacks do nothing, so a test passes only what it watches. */
struct VoicePanelContext
{
    VoicePanelContext (voice::VoiceInputControls& r, voice::VoicePanelEngine& e, VoiceEditorState& s, prefs::Preferences& p,
                       const prefs::ThemeStore& t)
        : recorder (r), engine (e), state (s), preferences (p), themes (t)
    {
    }

    voice::VoiceInputControls& recorder;
    voice::VoicePanelEngine& engine;
    VoiceEditorState& state;
    /** The window's preferences (the UI scale, the polish pass) and the skin the panel paints in. */
    prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;

    bool standalone = false;
    /** The guided setup as the last panel left it: a panel made again (the window reopened with
        voice input, a preset loaded) goes on from where the user was. */
    std::shared_ptr<voice::GuidedSetup> keptGuidedSetup;
    /** The panel whose services the kept setup calls now (a new panel is made before the one it
        replaces goes). */
    const void* keptGuidedSetupPanel = nullptr;
    /** The window's voice profile (null: the CAL tab offers no profiles). */
    voice::VoiceProfileService* profiles = nullptr;
    std::function<int()> voiceBusIndex;
    std::function<void (int)> setVoiceBus;
    /** The bus's sender write counter (0 while nobody writes or no bus is mapped). */
    std::function<uint64_t()> voiceBusWriteCount;
    /** Whether the bus's shared memory is mapped (false: the bus could not be opened). */
    std::function<bool()> voiceBusMapped;
    /** True while a block of another (foreign) layout holds the bus and its writer is active;
        takes the bus over after 2 s without activity. */
    std::function<bool()> checkForeignVoiceBus;
    /** How many other readers were seen on the same bus. */
    std::function<int()> voiceBusReaderConflicts;
    /** The sample rate the companion send writes into the bus (0: none). */
    std::function<double()> voiceBusSenderRate;
    /** Where the last block's voice audio came from (0 none, 1 the side-chain, 2 the voice bus),
        a counter the audio thread moves once per block, and whether the host connected an input. */
    std::function<int()> voiceSource, voiceFeedCounter;
    std::function<bool()> dawInputConnected;
    /** Stand-alone only: the open input device's name (empty: no input open) and its settings. */
    std::function<juce::String()> inputDeviceName;
    std::function<void()> showInputDeviceSettings;
    std::function<double()> hostSampleRate;
    std::function<int()> hostBlockSize;
    std::function<float()> voiceMidiDelayMs;
    /** The roll's two-line warning. */
    std::function<void (const juce::String& title, const juce::String& detail)> showWarning;
    std::function<void (bool)> setVoiceInputEnabled;
    std::function<void (bool on, bool openSettings)> switchVoiceInput;
    std::function<void()> releaseVoiceNote;
    /** Voice mode arms recording so that Play starts a take (switches voice mode on with it). */
    std::function<void (bool)> setRecordOnPlay;
    /** The source file of the roll's selected spectrogram layer: the take row's take. */
    std::function<juce::String()> currentScanLayerFile;
    /** The processor's tune key: learn the next note-on, forget it, hold or toggle. */
    std::function<void()> armTuneKeyLearn, clearTuneKey;
    std::function<void (bool)> setTuneKeyToggle;
    /** The learned tune key (-1 none) and whether the next note-on will become it. */
    std::function<int()> tuneKey;
    std::function<bool()> tuneKeyLearnArmed;
    /** The roll's live voice trace on or off (off empties it). */
    std::function<void (bool)> setVoiceTraceVisible;
    /** Queues one MIDI message for the audio thread through the time-stamped voice queue (the
        ROUTES tab's learn sweep; the queue takes several writers). */
    std::function<void (const juce::MidiMessage&)> postTimedMidi;
    /** Copies the route rows and their print rates into the plug-in's saved state. */
    std::function<void()> storeVoiceRouteSlots;
    /** Where the panel asks for files (null: the system's chooser straight away). */
    platform::FileChooserPresenter* fileChoosers = nullptr;
    /** Reveals a file in the file manager. */
    std::function<void (const juce::File&)> revealFile;

    /** A trigger pad's one-shot sample into the processor's slot 0..7 (empty buffer: none). */
    std::function<void (int slot, const juce::AudioBuffer<float>&)> setTriggerSample;
    /** Reads a pad's sample file away from the message thread into the processor's slot 0..7.
        Returns at once: empty, or why the file is refused before anything is read (the slot and
        a load under way for it then untouched). `done` runs later on the message thread with how
        the load ended. Without it the panel reads the file itself and hands it to
        `setTriggerSample`. */
    std::function<juce::String (int slot, const juce::String& path, voice::TriggerSampleLoaded done)> loadTriggerSample;
    /** Plays a buffer once through the processor's audition voice. */
    std::function<void (const juce::AudioBuffer<float>&)> auditionBuffer;
    /** One MIDI message for the synth path through the editor-MIDI ring (the latency beep). */
    std::function<void (const juce::MidiMessage&)> postEditorMidi;
    /** Starts the processor's 1 kHz test tone for that many samples. */
    std::function<void (int)> startTestTone;
    /** The window's current voice profile, applying it to the engine, and keeping it as the
        current profile. Without them the guided setup keeps a profile of its own. */
    std::function<voice::VoiceProfile*()> voiceProfile;
    std::function<void()> applyVoiceProfile, saveCurrentVoiceProfile;

    int busIndex() const { return voiceBusIndex ? voiceBusIndex() : 0; }
    void warn (const juce::String& title, const juce::String& detail) const
    {
        if (showWarning)
            showWarning (title, detail);
    }
};
} // namespace glimmerkey::views
