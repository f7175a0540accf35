#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace glimmerkey::instruments
{
class BuiltInSamplerControls;
class BuiltInSynthControls;
class SoundFontControls;
} // namespace glimmerkey::instruments

namespace juce
{
class Component;
} // namespace juce

namespace glimmerkey::hosting
{
class FxChainControls;
class HostedSynthControls;
class MidiGeneratorControls;
class OfflineEffects;
class PluginScannerControls;
} // namespace glimmerkey::hosting

namespace glimmerkey::processor
{
struct MpeCheckResult;

/** The window's view of the instrument rack: which instrument plays, the hosted one with its
    effects and MIDI generator, the built-in ones, the plug-in scanner and the MPE check, the
    latency the host hears, and the calls an offline render makes under the render lock. */
class WindowFacingInstruments
{
public:
    virtual ~WindowFacingInstruments() = default;

    /** 0 the hosted instrument, 1 the built-in synthesiser, 2 the sampler, 3 the SoundFont player. */
    virtual int instrumentMode() const noexcept = 0;
    virtual void setInstrumentMode (int mode) noexcept = 0;
    /** The user makes the built-in synthesiser the instrument. Coming from a hosted instrument (or
        none), whose parameters the macros named, the macros take the synthesiser's fixed mappings
        ("Cutoff" to "Vel > Cutoff"); from the sampler or the SoundFont player, whose macros
        already drive the synthesiser, they stay as the user learned them. */
    virtual void selectBuiltInSynth() = 0;
    /** The hosted instrument is loaded. */
    virtual bool hostedSynthLoaded() const noexcept = 0;
    /** The loaded hosted instrument's name, empty when none (read under the host's lock). */
    virtual juce::String hostedSynthName() const = 0;
    /** The latency the hosted instrument reports, in samples (0 without one). */
    virtual int hostedSynthLatencySamples() const noexcept = 0;
    /** Whether the hosted instrument is loaded and which instance plays, read in that order: the
        window attaches an editor again when the instance changes. The instance is only compared. */
    struct HostedSynthPresence
    {
        bool loaded = false;
        const void* instance = nullptr;
    };
    virtual HostedSynthPresence hostedSynthPresence() const noexcept = 0;
    /** The name the hosted instance gives itself; none without an instance. */
    virtual std::optional<juce::String> hostedSynthInstanceName() const = 0;
    /** The file the hosted instrument was loaded from. */
    virtual juce::String hostedSynthFilePath() const = 0;
    virtual juce::StringArray hostedSynthRecentPaths() const = 0;
    /** The hosted instrument's editor, or null when it has none, already shows one or crashed
        while making it. */
    virtual std::unique_ptr<juce::Component> createHostedSynthEditor() = 0;
    /** Cancels every load of the hosted instrument under way and removes it. */
    virtual void unloadHostedSynth() = 0;
    /** Loads the instrument in a plug-in file; `done` runs once on the message thread, unless a
        newer load, an unload or the processor's end overtakes this one. */
    virtual void loadHostedSynth (const juce::String& path, std::function<void (bool success, const juce::String& error)> done) = 0;
    /** The hosted instrument's saved element (none when it would hold nothing), and its reload. */
    virtual std::unique_ptr<juce::XmlElement> hostedSynthState() const = 0;
    virtual void restoreHostedSynth (const juce::XmlElement& state) = 0;
    /** Queues an MPE configuration for the hosted instrument's next block (clamped to 0..15). */
    virtual void setHostedSynthMpeMembers (int memberCount) = 0;
    /** What the window is told by the hosted instrument: a crash that unloaded it (with its name,
        message thread) and the start of every removal (on the removing thread); {} for none. */
    virtual void setHostedSynthNotices (std::function<void (const juce::String& name)> onFault, std::function<void()> onRemoving) = 0;
    /** What the effect mixer and the mapping strip use of the hosted instrument, for the window's life. */
    virtual glimmerkey::hosting::HostedSynthControls& hostedSynthControls() noexcept = 0;
    /** A hosted instrument is on its way in (any thread). */
    virtual bool hostedSynthLoadPending() const noexcept = 0;
    /** What the window shows and starts of the plug-in scanner, for the window's life; the
        scanner is created on the first call (message thread). */
    virtual glimmerkey::hosting::PluginScannerControls& pluginScannerControls() = 0;
    /** What the effect mixer and the mapping strip show and do with the effect chain, for the window's life. */
    virtual glimmerkey::hosting::FxChainControls& fxChainControls() noexcept = 0;
    /** Removes the effect of every slot, kept placeholders too. */
    virtual void unloadAllEffects() = 0;
    /** The effect chain as an offline render readies and runs it, for the render's length. */
    virtual glimmerkey::hosting::OfflineEffects& offlineEffects() noexcept = 0;
    /** What the effect mixer shows and does with the hosted MIDI generator, for the window's life. */
    virtual glimmerkey::hosting::MidiGeneratorControls& midiGenerator() noexcept = 0;
    /** What the synth page shows and sets of the built-in synthesiser, for the window's life. */
    virtual glimmerkey::instruments::BuiltInSynthControls& builtInSynthControls() noexcept = 0;
    /** What the sampler page shows and sets of the built-in sampler, for the window's life. */
    virtual glimmerkey::instruments::BuiltInSamplerControls& builtInSamplerControls() noexcept = 0;
    /** What the SoundFont page shows and sets of the built-in player, for the window's life. */
    virtual glimmerkey::instruments::SoundFontControls& soundFontControls() noexcept = 0;
    /** Checks the hosted instrument's MPE behaviour on a hidden copy of it; false (and nothing
        happens) without an instrument or while a check runs. `done` runs on the message thread,
        unless the processor is destroyed first. */
    virtual bool startMpeCheck (std::function<void (const MpeCheckResult&)> done) = 0;
    /** Sums the effects' latency (waiting for their lock) and reports the total to the host. */
    virtual void refreshLatency() = 0;
    /** The editor's timer: reports the latency when it changed, without waiting for a lock. */
    virtual void updateReportedLatency() = 0;

    /** Runs `work` under the lock prepare and release hold (waiting for it); an offline render
        runs whole inside it, so the audio thread's block and the host's calls stay out meanwhile. */
    virtual void withRenderLock (const std::function<void()>& work) = 0;
    /** Offline renders (under the render lock): a block through the built-in instrument of `mode`. */
    virtual void renderInstrument (int mode, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) = 0;
    /** Offline renders (under the render lock): readies the hosted instrument for blocks of at most
        `block` at `rate`, playing to `playHead`; false, and nothing readied, without one. */
    virtual bool prepareHostedSynthRender (double rate, int block, juce::AudioPlayHead* playHead) = 0;
    /** Offline renders (under the render lock): a block through the hosted instrument, without the
        warm-up silence of live playback. */
    virtual void renderHostedSynth (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) noexcept = 0;
    /** Offline renders (under the render lock): readies the built-in synthesiser for blocks of at
        most `block` at `rate` and sets its tempo. */
    virtual void prepareSynthRender (double rate, int block, double tempo) = 0;
    /** Offline renders (under the render lock): a block through the built-in synthesiser, at the
        tempo its prepare set. */
    virtual void renderSynth (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) = 0;
    /** Offline renders (under the render lock): tells the hosted instrument and every loaded effect
        that the blocks they get next are rendered offline (they may take their time), or live again. */
    virtual void setHostedPluginsNonRealtime (bool offline) = 0;
    /** Offline renders (under the render lock): readies the sampler for blocks of at most `block` at `rate`. */
    virtual void prepareSamplerRender (double rate, int block) = 0;
    /** Offline renders (under the render lock): readies the SoundFont player for blocks of at most
        `block` at `rate`, with the bend ranges of the output mode, and ends what it still sounds. */
    virtual void prepareSoundFontRender (double rate, int block, int autoBendRange, int monoBendRange, bool monoMode) = 0;
    /** Offline renders (under the render lock, while exportRendering keeps the audio thread out): the CC
        lanes of the sequence that plays, for one span, as a block would send them. */
    virtual void emitRenderCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept = 0;
    /** Every CC lane sends its value again at the next block or render (under the render lock). */
    virtual void forgetCCLaneOutput() noexcept = 0;
};
} // namespace glimmerkey::processor
