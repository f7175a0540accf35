#include "editor/files/AudioExportCommands.h"

#include "editor/ExportRenderCallbacks.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/files/ExportProgressComp.h"
#include "editor/files/ExportSettingsComp.h"
#include "files/render/OfflineAudioRender.h"
#include "hosting/FxChain.h"
#include "hosting/SynthHost.h"
#include "instruments/BuiltInSampler.h"
#include "instruments/BuiltInSynth.h"
#include "instruments/SoundFontPlayer.h"
#include "model/NoteExpansion.h"
#include "model/NoteSequence.h"
#include "processor/GlimmerkeyPlayHead.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacingProcessor.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
constexpr double loopLimitBeat = 100000.0;

/** Which instrument a render plays, taken when it starts. */
enum class Instrument
{
    hosted,
    sampler,
    soundFont,
    synth
};

Instrument chooseInstrument (processor::WindowFacingProcessor& p)
{
    if (p.synthHost().isLoaded())
        return Instrument::hosted;
    switch (p.instrumentMode())
    {
        case 2: return Instrument::sampler;
        case 3: return Instrument::soundFont;
        default: return Instrument::synth;
    }
}

juce::String instrumentName (processor::WindowFacingProcessor& p, Instrument instrument)
{
    switch (instrument)
    {
        case Instrument::hosted: return p.synthHost().loadedPluginName();
        case Instrument::sampler: return "Sampler";
        case Instrument::soundFont: return "SF Loader";
        case Instrument::synth: break;
    }
    return "Synth";
}

/** Prepares the instrument (and the chain) for `rate` and gives its block callback. */
ExportRenderCallbacks::Callback prepareInstrument (processor::WindowFacingProcessor& p, Instrument instrument, double rate, int block,
                                                   const files::AudioRenderSettings& s)
{
    if (s.includeEffects && s.effectChain != nullptr)
        s.effectChain->prepare (rate, block);
    auto* playHead = &p.playHead();
    switch (instrument)
    {
        case Instrument::hosted:
            if (! p.synthHost().isLoaded())
                return {};
            p.synthHost().prepareToPlay (rate, block);
            return ExportRenderCallbacks::hosted (p.synthHost(), s, playHead);
        case Instrument::sampler:
            p.builtInSampler().prepare (rate, block);
            return ExportRenderCallbacks::sampler (p.builtInSampler(), s, playHead);
        case Instrument::soundFont:
            p.soundFontPlayer().prepare (rate, block);
            return ExportRenderCallbacks::soundFont (p.soundFontPlayer(), s, playHead);
        case Instrument::synth:
            p.builtInSynth().prepare (rate, block);
            p.builtInSynth().setTempo (s.tempo);
            return ExportRenderCallbacks::synth (p.builtInSynth(), s, playHead);
    }
    return {};
}
} // namespace

AudioExportCommands::AudioExportCommands (EditorContext& context) : ctx (context)
{
}

AudioExportCommands::~AudioExportCommands()
{
    renderCancelRequested = true;
    waitForRenderThread();
    if (renderRunning)
        ctx.processor().processorSettings().outputEnabled.store (savedOutputEnabled);
    for (auto* slot : { &renderProgressModal, &exportSettingsModal, &renderResultModal })
        if (*slot != nullptr)
            ctx.window.removeChildComponent (slot->get());
}

void AudioExportCommands::waitForRenderThread()
{
    if (renderThread.joinable())
        renderThread.join();
}

juce::String AudioExportCommands::silenceText (int midiEvents)
{
    if (midiEvents > 0)
        return "Glimmerkey generated " + juce::String (midiEvents)
               + " MIDI events, but the synth returned silence for every one of them. Usually the synth was still loading its patch, "
                 "or its output is routed somewhere Glimmerkey cannot see. Play the roll first to confirm you hear it, then export.";
    return "The render produced no MIDI at all, so the synth had nothing to play. The export range covers no notes - check the loop "
           "range if you exported a loop rather than everything.";
}

juce::String AudioExportCommands::resultStatistics (int midiEvents, float peak)
{
    return juce::String (midiEvents) + " MIDI events   peak "
           + (peak > 1.0e-5f ? juce::String (juce::Decibels::gainToDecibels (peak, -100.0f), 1) + " dBFS" : juce::String ("SILENT"));
}

void AudioExportCommands::showModal (std::unique_ptr<HouseModal>& slot, std::unique_ptr<HouseModal> modal)
{
    closeModal (slot);
    slot = std::move (modal);
    ctx.window.addAndMakeVisible (*slot);
    slot->setBounds (ctx.window.getLocalBounds());
    slot->toFront (slot->isShowing());
}

void AudioExportCommands::closeModal (std::unique_ptr<HouseModal>& slot)
{
    if (slot == nullptr)
        return;
    ctx.window.removeChildComponent (slot.get());
    // The close may come from inside one of the card's own events: it goes once they are over.
    juce::MessageManager::callAsync ([doomed = std::shared_ptr<HouseModal> (slot.release())] {});
}

void AudioExportCommands::exportRangeBeats (int choice, double& start, double& end) const
{
    auto& roll = ctx.views.roll;
    if (choice == 2 && roll.selectionTimeRange (start, end))
        return;
    start = 0.0;
    if (choice == 1)
    {
        const double loopEnd = roll.playbackEndBeat();
        if (loopEnd < loopLimitBeat)
        {
            end = loopEnd;
            return;
        }
    }
    double last = 0.0;
    for (const auto& n : ctx.processor().getMainSequence().copyNotes())
        last = juce::jmax (last, n.startBeat + n.lengthBeats);
    const auto [numerator, denominator] = ctx.processor().timeSignature();
    const double beatsPerBar = juce::jmax (1, numerator) * 4.0 / juce::jmax (1, denominator);
    end = juce::jmax (std::ceil (last / beatsPerBar) * beatsPerBar, 4.0 * beatsPerBar);
}

void AudioExportCommands::exportAudioFile()
{
    auto& p = ctx.processor();
    if (renderRunning)
    {
        ctx.views.roll.showWarning ("A render is already running", "Wait for it to finish or cancel it");
        return;
    }
    if (! p.synthHost().isLoaded() && p.instrumentMode() == 0)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Export Audio",
                                                "No synth loaded. Load a synth, built-in synth, or sampler first to render audio.");
        return;
    }
    auto panel = std::make_unique<ExportSettingsComp> (*this, ctx);
    auto modal = std::make_unique<HouseModal> ("Export Audio", std::move (panel), "Render", "Cancel");
    modal->onClose = [weak = juce::WeakReference<AudioExportCommands> (this)] (bool render) {
        if (auto* self = weak.get())
        {
            self->closeModal (self->exportSettingsModal);
            if (render)
                self->startAudioExportRender (false);
        }
    };
    showModal (exportSettingsModal, std::move (modal));
}

void AudioExportCommands::startAudioExportRender (bool forScan)
{
    if (renderRunning)
        return;
    auto& p = ctx.processor();
    if (! p.synthHost().isLoaded() && p.instrumentMode() == 0)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Export Audio",
                                                "No synth loaded. Load a synth, built-in synth, or sampler first to render audio.");
        return;
    }

    p.stopPreview (-1);
    auto& live = p.processorSettings();
    savedOutputEnabled = live.outputEnabled.exchange (false);

    files::AudioRenderSettings s;
    const double deviceRate = p.audioProcessor().getSampleRate() > 0.0 ? p.audioProcessor().getSampleRate() : 44100.0;
    const int deviceBlock = p.audioProcessor().getBlockSize() > 0 ? p.audioProcessor().getBlockSize() : 512;
    s.sampleRate = forScan ? deviceRate : settings.sampleRate;
    s.blockSize = 512;
    s.tempo = live.tempoBpm.load() > 0.0 ? live.tempoBpm.load() : 120.0;
    exportRangeBeats (forScan ? settings.scanRange : settings.range, s.rangeStartBeat, s.rangeEndBeat);
    s.tailSeconds = forScan ? 2.0 : settings.tailSeconds;
    s.bitDepth = forScan ? 32 : (settings.flac && settings.bitDepth > 23 ? 24 : settings.bitDepth);
    s.flac = ! forScan && settings.flac;
    s.normalize = ! forScan && settings.normalize;
    s.includeEffects = forScan || settings.includeEffects;
    s.outputMode = live.midiOutputMode.load();
    s.mpeBendRange = live.mpePitchBendRange.load();
    s.monoBendRange = live.monoBendRange.load();
    s.managerBendRange = live.mpeManagerBendRange.load();
    s.pitchWheelEnabled = live.mpeWheelEnabled.load();

    const auto instrument = chooseInstrument (p);
    const auto description = files::OfflineAudioRender::describe (s);
    const auto label = files::OfflineAudioRender::label (instrumentName (p, instrument), juce::Time::getCurrentTime());
    auto notes = model::expandNotesForExport (p.getMainSequence().copyNotes());
    const auto file = forScan ? files::OfflineAudioRender::makeScanRenderFile() : files::OfflineAudioRender::makeExportRenderFile (s.flac);
    const double seconds = (s.rangeEndBeat - s.rangeStartBeat) / (s.tempo / 60.0) + s.tailSeconds;

    renderRunning = true;
    renderCancelRequested = false;
    renderProgress = 0.0f;
    renderMidiEvents = 0;
    renderPeak = 0.0f;
    waitForRenderThread();

    auto progress = std::make_unique<HouseModal> (forScan ? "Rendering for Scan" : "Exporting Audio",
                                                  std::make_unique<ExportProgressComp> (renderProgress, forScan), juce::String(), "Cancel");
    progress->closeOnOutsideClick = false;
    progress->onClose = [weak = juce::WeakReference<AudioExportCommands> (this)] (bool) {
        if (auto* self = weak.get())
            self->renderCancelRequested = true;
    };
    showModal (renderProgressModal, std::move (progress));

    // The thread only touches this object while it runs, and the destructor waits for it; the
    // result comes back through a weak reference, as the window may close meanwhile.
    renderThread = std::thread ([this, &p, s, instrument, notes = std::move (notes), file, seconds, description, label, forScan,
                                 deviceRate, deviceBlock, saved = savedOutputEnabled]() mutable {
        bool ok = false;
        {
            const juce::ScopedLock lock (p.renderLock());
            s.progress = &renderProgress;
            s.midiEventCount = &renderMidiEvents;
            s.peak = &renderPeak;
            s.effectChain = &p.fxChain();
            try
            {
                if (const auto callback = prepareInstrument (p, instrument, s.sampleRate, s.blockSize, s))
                    ok = files::OfflineAudioRender::render (file, callback, notes, s, &renderCancelRequested);
                prepareInstrument (p, instrument, deviceRate, deviceBlock, s);
            }
            catch (...)
            {
                ok = false;
            }
            if (! ok)
                file.deleteFile();
        }
        juce::MessageManager::callAsync ([weak = juce::WeakReference<AudioExportCommands> (this), ok, file, seconds, description, saved,
                                          forScan, start = s.rangeStartBeat, tempo = s.tempo, label] {
            if (auto* self = weak.get())
                self->finishAudioExport (ok, file, seconds, description, saved, forScan, start, tempo, label);
            else
                file.deleteFile();
        });
    });
}

void AudioExportCommands::finishAudioExport (bool ok, const juce::File& file, double seconds, const juce::String& description,
                                             bool savedOutput, bool forScan, double rangeStartBeat, double tempo, const juce::String& label)
{
    juce::ignoreUnused (rangeStartBeat, tempo, label);
    auto& roll = ctx.views.roll;
    ctx.processor().processorSettings().outputEnabled.store (savedOutput);
    renderRunning = false;
    waitForRenderThread();
    ctx.window.repaint();

    if (ok && renderPeak < 1.0e-5f)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Export is silent", silenceText (renderMidiEvents));

    const bool cancelled = renderCancelRequested.load();
    closeModal (renderProgressModal);
    if (cancelled)
    {
        file.deleteFile();
        roll.showWarning (forScan ? "Scan render cancelled" : "Export cancelled", "Nothing was written.");
        return;
    }
    if (! ok || ! file.existsAsFile())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, forScan ? "Render for Scan" : "Export Audio",
                                                "Failed to render audio. Make sure a synth is loaded and try again.");
        return;
    }
    lastRendered = file;
    if (forScan)
    {
        // The scan layers of the roll are not built yet: the rendered file stays where it is.
        roll.showWarning ("Render added to Scan", "Analyzing " + label + "...");
        return;
    }
    showResult (file, seconds, description);
}

void AudioExportCommands::showResult (const juce::File& file, double seconds, const juce::String& description)
{
    struct ResultText : juce::Component
    {
        juce::StringArray lines;
        void paint (juce::Graphics& g) override
        {
            g.setColour (juce::Colour (0xFFE2E8F0));
            for (int i = 0; i < lines.size(); ++i)
                g.drawText (lines[i], 0, i * 22, getWidth(), 20, juce::Justification::centredLeft, true);
        }
    };
    auto text = std::make_unique<ResultText>();
    text->lines = { file.getFileName(), juce::String (seconds, 1) + "s   " + juce::String ((double) file.getSize() / 1048576.0, 1) + " MB",
                    description, resultStatistics (renderMidiEvents, renderPeak) };
    text->setSize (380, 100);
    auto modal = std::make_unique<HouseModal> ("Audio rendered", std::move (text), juce::String(), "Close");
    modal->onClose = [weak = juce::WeakReference<AudioExportCommands> (this)] (bool) {
        if (auto* self = weak.get())
            self->closeModal (self->renderResultModal);
    };
    showModal (renderResultModal, std::move (modal));
}
} // namespace glimmerkey::editor
