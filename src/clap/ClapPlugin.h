#pragma once

#include "clap/ClapEditorHost.h"
#include "clap/ClapEventLoop.h"
#include "clap/ClapParameters.h"
#include "clap/ClapPlayHead.h"
#include "clap/ClapPluginTypes.h"
#include "prefs/Preferences.h"
#include "processor/clap/ClapCapabilities.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <bitset>
#include <memory>

/** One CLAP plug-in instance presenting a JUCE processor: its lifecycle, audio and note ports,
    processing, state and latency. The C entry points (ClapPluginCallbacks) check every pointer and
    forward here; a call in the wrong stage fails instead of reaching the processor. */
class ClapPlugin : private juce::AudioProcessorListener,
                   private glimmerkey::prefs::Preferences::Listener
{
public:
    using ProcessorFactory = juce::AudioProcessor* (*) ();

    ClapPlugin (const clapabi::Host* host, const clapabi::PluginDescriptor* descriptor, ProcessorFactory factory);
    ~ClapPlugin() override;

    /** The C view handed to the host; its pluginData points back here. */
    const clapabi::Plugin* clapPlugin() const noexcept { return &plugin; }
    static ClapPlugin* from (const clapabi::Plugin* plugin) noexcept;

    enum class Stage { created, inactive, active, processing };
    Stage stage() const noexcept { return currentStage.load(); }

    // Lifecycle
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    int32_t process (const clapabi::Process* process);
    const void* getExtension (const char* id) const;
    void onMainThread();

    // Extensions
    uint32_t audioPortCount (bool isInput) const;
    bool audioPortInfo (uint32_t index, bool isInput, clapabi::AudioPortInfo* info) const;
    uint32_t notePortCount (bool isInput) const;
    bool notePortInfo (uint32_t index, bool isInput, clapabi::NotePortInfo* info) const;
    bool saveState (const clapabi::OutputStream* stream);
    bool loadState (const clapabi::InputStream* stream);
    uint32_t latency() const;
    void flushParameters (const clapabi::InputEvents* in, const clapabi::OutputEvents* out);
    void onFd (int fd);
    void onTimer (uint32_t timerId);

    ClapParameters* parameters() noexcept { return params.get(); }
    ClapEditorHost* editorHost() noexcept { return editor.get(); }
    juce::AudioProcessor* audioProcessor() noexcept { return processor.get(); }

private:
    void readInputEvents (const clapabi::InputEvents* in, uint32_t frames) noexcept;
    void addMidi (const uint8_t* data, int size, int time) noexcept;
    void addNoteEvent (uint16_t type, const clapabi::NoteEvent& note, int time) noexcept;
    void endHeldNotes (int key, int channel, uint8_t velocity, int time) noexcept;
    void pumpIfHostHasNoFdSupport();
    void rescanNotePortsIfDue();

    // The per-note expression setting may change in any window of the process.
    void preferencesSaved() override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;

    template <typename Extension>
    const Extension* hostExtension (const char* id) const noexcept
    {
        if (host == nullptr || host->getExtension == nullptr)
            return nullptr;
        return static_cast<const Extension*> (host->getExtension (host, id));
    }

    clapabi::Plugin plugin {};
    const clapabi::Host* host;
    ProcessorFactory factory;
    std::atomic<Stage> currentStage { Stage::created };

    std::unique_ptr<juce::SharedResourcePointer<ClapEventLoop>> eventLoop;
    std::unique_ptr<juce::AudioProcessor> processor;
    ClapCapabilities* capabilities = nullptr;
    ClapNoteOutput plainOutput; // for a processor without its own CLAP output
    std::unique_ptr<ClapParameters> params;
    std::unique_ptr<ClapEditorHost> editor;
    ClapPlayHead playHead;

    double sampleRate = 44100.0;
    uint32_t maxFrames = 0;
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midi;
    // The keys the host holds down, by channel × 128 + key (audio thread): a note-off or choke
    // with key or channel -1 ("all") ends exactly these.
    std::bitset<16 * 128> heldKeys;
    std::vector<float*> channelPointers;
    static constexpr int midiCapacityBytes = 65536;

    std::atomic<bool> latencyChanged { false };
    std::atomic<bool> stateChanged { false };
    std::atomic<uint32_t> pendingParamRescan { 0 };
    // Set when the output switched between MIDI and CLAP notes with expressions: the host reads
    // the note ports again (after a restart when the plug-in is active).
    std::atomic<bool> notePortsChanged { false };
    bool restartRequestedForNotePorts = false;
};
